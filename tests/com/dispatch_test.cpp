/*
 * Drives Counter through the dispatch layer, directly with Invoke and by name with CallByName,
 * LetProperty and GetProperty. Invoke reports a status and fills an ExceptionInfo, while the
 * helpers by name turn a failure into a RuntimeError; the tests cover both and the argument
 * conversion in between. The last tests use Counter's table and class id to check the type library
 * text and the text form of a Guid.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CallByName.h"
#include "ClassFactory.h"
#include "Counter.h"
#include "TypeLibrary.h"

using com::Variant;
using comtest::Counter;

namespace {

// Held in a Ref from the start, so the object goes away with its last reference, as the lock count
// test expects.
com::Ref<Counter> NewCounter() { return com::Ref<Counter>(new Counter()); }

// Takes the arguments by value because a call may write to the vector it is given, as DoubleIt
// does. Returns 0 when nothing is raised.
int32_t CallError(com::IDispatch& d, const char* name, uint16_t kinds, std::vector<Variant> args) {
  try {
    com::CallByName(d, name, kinds, args);
  } catch (const rt::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace

TEST(Dispatch, NamesAreFoundWithoutRegardToCaseAndShareOneNumberPerProperty) {
  auto c = NewCounter();
  com::DispId get = 0, let = 0;
  EXPECT_EQ(c->GetIdOfName("COUNT", &get), com::kOk);
  EXPECT_EQ(c->GetIdOfName("count", &let), com::kOk);
  EXPECT_EQ(get, 1);
  EXPECT_EQ(get, let);
  com::DispId none = 0;
  // "Counted" begins with a known name, so matching by prefix would be caught here.
  EXPECT_EQ(c->GetIdOfName("Counted", &none), com::kUnknownName);
}

TEST(Dispatch, PropertiesByNameAndByNumber) {
  auto c = NewCounter();
  com::LetProperty(*c, "count", Variant::String("12"));  // converted to the declared 16-bit type
  EXPECT_EQ(c->count, 12);
  // The value comes back as a 16-bit number, not as the text that was put in.
  EXPECT_EQ(com::GetProperty(*c, "Count"), Variant::Int16(12));

  std::vector<Variant> args{Variant::String("hoop")};
  // A caller that wants neither result nor error details may pass null for both.
  EXPECT_EQ(c->Invoke(2, com::kPropertyLet, args, nullptr, nullptr), com::kOk);
  Variant r;
  // The kinds are flags: with get and method both allowed, number 2 still finds the getter.
  EXPECT_EQ(c->Invoke(2, com::kPropertyGet | com::kMethod, {}, &r, nullptr), com::kOk);
  EXPECT_EQ(r, Variant::String("hoop"));
  EXPECT_EQ(c->Invoke(99, com::kMethod, {}, &r, nullptr), com::kMemberNotFound);
  EXPECT_EQ(c->Invoke(5, com::kPropertyGet, {}, &r, nullptr), com::kMemberNotFound);  // a method, not a property
}

TEST(Dispatch, ByReferenceArgumentsComeBackChanged) {
  auto c = NewCounter();
  // The text becomes the declared 16-bit 21 for the call, and 42 then replaces it in the caller's
  // vector, changing type and value.
  std::vector<Variant> args{Variant::String("21")};
  com::CallByName(*c, "DoubleIt", com::kMethod, args);
  EXPECT_EQ(args[0], Variant::Int16(42));

  // By-value arguments stay as the caller gave them.
  std::vector<Variant> add{Variant::String("2"), Variant::Int16(3)};
  // The text "2" is converted for the call and gives 2 + 3 = 5, but that must happen on a copy, as
  // the next check shows.
  EXPECT_EQ(com::CallByName(*c, "Add", com::kMethod, add), Variant::Long(5));
  EXPECT_EQ(add[0], Variant::String("2"));
}

TEST(Dispatch, OptionalArgumentsMayBeLeftOut) {
  auto c = NewCounter();
  std::vector<Variant> one{Variant::Int16(2)};
  EXPECT_EQ(com::CallByName(*c, "Add", com::kMethod, one), Variant::Long(3));
  // An explicit Missing has to act like an argument left off the end: both give 2 + 1 = 3.
  std::vector<Variant> missing{Variant::Int16(2), Variant::Missing()};
  EXPECT_EQ(com::CallByName(*c, "Add", com::kMethod, missing), Variant::Long(3));
  std::vector<Variant> noObject;
  EXPECT_EQ(com::CallByName(*c, "Probe", com::kMethod, noObject), Variant::Boolean(false));
  std::vector<Variant> self{Variant::Object(com::Ref<com::IDispatch>(c.get()))};
  EXPECT_EQ(com::CallByName(*c, "Probe", com::kMethod, self), Variant::Boolean(true));
}

TEST(Dispatch, FailuresCarryTheRuntimeErrorNumberAndText) {
  auto c = NewCounter();
  Variant r;
  com::ExceptionInfo e;
  // The error raised inside Fail does not leave Invoke as a C++ exception; it comes back as a
  // status with the details in e.
  EXPECT_EQ(c->Invoke(5, com::kMethod, {}, &r, &e), com::kException);
  EXPECT_EQ(e.number, rt::kFileNotFound);
  EXPECT_EQ(e.description, "File not found");
  // The source is the program id of the class.
  EXPECT_EQ(e.source, "Hoopcom.Counter");

  // And back into a runtime error on the caller's side.
  try {
    com::RaiseFailedCall(com::kException, e);
    FAIL();
  } catch (const rt::RuntimeError& raised) {
    EXPECT_EQ(raised.number(), rt::kFileNotFound);
    EXPECT_EQ(raised.description(), "File not found");
  }

  struct Case {
    const char* name;
    uint16_t kinds;
    std::vector<Variant> args;
    int32_t number;
  };
  // 40000 does not fit the 16-bit property at all, while 20000 fits as an argument and overflows
  // only when DoubleIt doubles it.
  const Case cases[] = {
      {"NoSuchMember", com::kMethod, {}, rt::kObjectDoesNotSupport},
      {"Add", com::kMethod, {}, 449},                                                   // a required argument left out
      {"Add", com::kMethod, {Variant::Int16(1), Variant::Int16(2), Variant::Int16(3)}, 450},  // too many
      {"Count", com::kPropertyLet, {Variant::String("many")}, rt::kTypeMismatch},
      {"Count", com::kPropertyLet, {Variant::Long(40000)}, rt::kOverflow},
      {"DoubleIt", com::kMethod, {Variant::Int16(20000)}, rt::kOverflow},
  };
  for (const auto& k : cases) EXPECT_EQ(CallError(*c, k.name, k.kinds, k.args), k.number) << k.name;
}

TEST(Dispatch, ReferenceCountsFreeTheObjectAndItsLock) {
  // The count belongs to the whole process, so it is compared with its earlier value and not with
  // zero.
  long before = com::ServerLocks();
  {
    auto c = NewCounter();
    EXPECT_EQ(com::ServerLocks(), before + 1);
    // A second reference to the same object; the block ends both before the count is checked
    // again.
    auto asDispatch = com::QueryAs<com::IDispatch>(c.get());
    ASSERT_TRUE(asDispatch);
    EXPECT_FALSE(com::QueryAs<com::IClassFactory>(c.get()));
  }
  EXPECT_EQ(com::ServerLocks(), before);
}

TEST(TypeLibrary, DescribesMembersInTableOrderWithTheirNumbers) {
  // One id serves for both library and interface, as only the member lines are looked at.
  com::TypeLibraryText lib("Counters", comtest::kClsidCounter, "1.0");
  lib.AddInterface<Counter>("_Counter", comtest::kClsidCounter, Counter::Members());
  std::string text = lib.Text();
  size_t get = text.find("[id(0x00000001), propget] short Count()");
  size_t let = text.find("[id(0x00000001), propput] void Count(short value)");
  size_t dbl = text.find("[id(0x00000003), method] void DoubleIt([ref] short x)");
  size_t add = text.find("long Add(long a, [optional] long b)");
  ASSERT_NE(get, std::string::npos) << text;
  ASSERT_NE(let, std::string::npos) << text;
  ASSERT_NE(dbl, std::string::npos) << text;
  ASSERT_NE(add, std::string::npos) << text;
  // Positions in the text stand for the order of the members.
  EXPECT_LT(get, let);
  EXPECT_LT(let, dbl);
  EXPECT_LT(dbl, add);
}

TEST(Guid, ReadsAndWritesTheRegistryForm) {
  // The lower-case text is read at compile time; Text() writes capitals.
  constexpr com::Guid g = com::Guid::FromText("{b3847d26-5820-4719-bfae-4bd4586e56b3}");
  static_assert(!(g == com::Guid{}));
  EXPECT_EQ(g.Text(), "{B3847D26-5820-4719-BFAE-4BD4586E56B3}");
  EXPECT_EQ(com::Guid::Parse(g.Text()), g);
  // The braces are required, and the G in the next text is no hexadecimal digit.
  EXPECT_FALSE(com::Guid::Parse("B3847D26-5820-4719-BFAE-4BD4586E56B3"));
  EXPECT_FALSE(com::Guid::Parse("{B3847D26-5820-4719-BFAE-4BD4586E56BG}"));
}
