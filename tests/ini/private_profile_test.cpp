// Private-profile files: reading and writing with the rules other programs'
// files rely on, on text and on real files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PrivateProfile.h"
#include "RuntimeError.h"
#include "TextEncoding.h"

namespace ini {
namespace {

// One row of the table below: the arguments of a lookup and the result it must give.
struct ReadCase {
  const char* what;
  const char* text;
  const char* section;
  const char* key;
  // `std::nullopt` means the key was not found, while an empty string means it was found with
  // nothing after the equals sign.
  std::optional<std::string> expected;
};

TEST(PrivateProfile, ReadsAsTheProfileCallsDo) {
  const ReadCase cases[] = {
      {"plain", "[data]\r\nnotes=red\r\n", "DATA", "notes", "red"},
      {"names without case", "[Data]\r\nNOTES=red\r\n", "data", "Notes", "red"},
      {"blanks and tabs trimmed", "[data]\r\n  notes \t=  red thread \t\r\n", "data", "notes", "red thread"},
      {"one pair of double quotes", "[data]\nnotes=\"\"two\"\"\n", "data", "notes", "\"two\""},
      {"single quotes", "[data]\nnotes='a b'\n", "data", "notes", "a b"},
      {"unmatched quotes stay", "[data]\nnotes=\"a b'\n", "data", "notes", "\"a b'"},
      {"empty value", "[data]\nnotes=\nthread=x\n", "data", "notes", ""},
      {"first key wins", "[data]\nnotes=first\nNotes=second\n", "data", "notes", "first"},
      {"first section wins", "[data]\nthread=a\n[DATA]\nthread=b\nnotes=late\n", "data", "notes", std::nullopt},
      {"other section", "[other]\nnotes=no\n[data]\nthread=t\n", "data", "notes", std::nullopt},
      {"before any section", "notes=no\n[data]\n", "data", "notes", std::nullopt},
      {"blanks round the section name", "[ data ]\nnotes=x\n", "data", "notes", "x"},
      {"lone CR line breaks", "[data]\rnotes=old mac\rthread=t", "data", "notes", "old mac"},
      {"equals sign in the value", "[data]\nnotes=a=b\n", "data", "notes", "a=b"},
      {"a line without equals", "[data]\nnotes\nnotes=x\n", "data", "notes", "x"},
      {"no file text", "", "data", "notes", std::nullopt},
  };
  // EXPECT lets the loop go on after a mismatch, so `what` is printed to tell which row failed.
  for (const ReadCase& c : cases) EXPECT_EQ(FindProfileValue(c.text, c.section, c.key), c.expected) << c.what;
}

TEST(PrivateProfile, ReadsWindows1252LinesAndUtf8Lines) {
  // The encoding is chosen line by line: the first value is not valid UTF-8 and is read as
  // Windows-1252, so E9 becomes C3 A9 and 80 becomes E2 82 AC. The literal is split before the 5
  // because a hex escape would otherwise take that digit too.
  std::string text = "[data]\r\nclrdesc1=caf\xE9 \x80" "5\r\nclrdesc2=caf\xC3\xA9\r\n";
  EXPECT_EQ(FindProfileValue(text, "data", "clrdesc1"), "caf\xC3\xA9 \xE2\x82\xAC" "5");
  EXPECT_EQ(FindProfileValue(text, "data", "clrdesc2"), "caf\xC3\xA9");
  EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong "/"
  // These three bytes carry the value D800, which UTF-16 keeps for halves of pairs.
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("ab\xE2\x82"));        // cut off
}

TEST(PrivateProfile, AWriteChangesOneLineAndKeepsTheRestByteForByte) {
  // LF and CR LF lines, a comment, an odd line, another section, and a
  // Windows-1252 line: all kept as they are.
  std::string text =
      "; made by another program\n[Data]\r\nNotes = old \r\nthread=Red 1\nodd line\r\n\r\n[other]\nnotes=x\n";
  // The key matches without case and keeps its spelling, but the blanks round the equals sign and
  // after the old value go. The line keeps its own CR LF, and the same key under [other] is
  // untouched.
  EXPECT_EQ(WithProfileValue(text, "data", "notes", "new"),
            "; made by another program\n[Data]\r\nNotes=new\r\nthread=Red 1\nodd line\r\n\r\n[other]\nnotes=x\n");
  // A new key goes after the section's last line, before its blank lines.
  EXPECT_EQ(WithProfileValue(text, "data", "addon", ""),
            "; made by another program\n[Data]\r\nNotes = old \r\nthread=Red 1\nodd line\r\naddon=\r\n\r\n[other]\nnotes=x\n");
  // A missing section is added at the end; a last line without a break gets one.
  EXPECT_EQ(WithProfileValue("[other]\nk=v", "data", "notes", "n"), "[other]\nk=v\r\n[data]\r\nnotes=n\r\n");
  EXPECT_EQ(WithProfileValue("", "data", "notes", "n"), "[data]\r\nnotes=n\r\n");
  // The header is the last line and has no break, so one is added before the key; otherwise both
  // would run together.
  EXPECT_EQ(WithProfileValue("[data]", "data", "tone1", "dark"), "[data]\r\ntone1=dark\r\n");
  std::string latin = "[data]\r\nclrdesc1=caf\xE9\r\n";
  // The old E9 byte stays as it is while the new value goes in as UTF-8. Such a mixed file still
  // reads correctly because each line is decoded by itself.
  EXPECT_EQ(WithProfileValue(latin, "data", "tone1", "s\xC3\xBB"), latin + "tone1=s\xC3\xBB\r\n");
}

TEST(PrivateProfile, ALineBreakOrAnUnreadableNameIsRefused) {
  // Written as it stands, the first value would add a `thread` line of its own. A lone CR counts
  // too, since reading also ends a line there.
  for (const char* value : {"a\r\nthread=evil", "a\nb", "a\rb"}) {
    try {
      WithProfileValue("[data]\r\n", "data", "notes", value);
      ADD_FAILURE() << "accepted a line break";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), rt::kInvalidArgument);
    }
  }
  // A line `no=tes=x` would read back as key `no` with the value `tes=x`.
  EXPECT_THROW(WithProfileValue("", "data", "no=tes", "x"), rt::RuntimeError);
  EXPECT_THROW(WithProfileValue("", "data", "[notes", "x"), rt::RuntimeError);
  EXPECT_THROW(WithProfileValue("", "da]ta", "notes", "x"), rt::RuntimeError);
  // Names are trimmed when read, so a name of blanks alone would come to nothing.
  EXPECT_THROW(WithProfileValue("", "data", " ", "x"), rt::RuntimeError);
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty folder;
// `file` is only a path until something writes it.
class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` needs the six X at the end and overwrites them in place, hence a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "hoopini-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    file = folder + "/rose.dst.ini";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Binary mode keeps CR LF apart from LF; a file that cannot be opened gives an empty string.
  std::string Bytes() {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next call reads it.
  void Put(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  size_t Entries() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
  }
  std::string folder, file;
};

TEST_F(ProfileFile, WritesCreateReplaceAndReadBack) {
  // A file that does not exist gives the default instead of an error.
  EXPECT_EQ(GetPrivateProfileString("DATA", "notes", "none", file), "none");
  WritePrivateProfileString("data", "notes", "first", file);
  WritePrivateProfileString("data", "thread", "", file);
  WritePrivateProfileString("data", "notes", "second", file);
  // The third write replaced `notes` where it stood, so it still comes before `thread`.
  EXPECT_EQ(Bytes(), "[data]\r\nnotes=second\r\nthread=\r\n");
  // The default differs from the stored empty value, which shows that the answer came from the
  // file.
  EXPECT_EQ(GetPrivateProfileString("DATA", "thread", "none", file), "");
  EXPECT_EQ(Entries(), 1u);  // no temporary file left beside it
}

TEST_F(ProfileFile, ARefusedOrTooLargeFileIsLeftAsItWas) {
  Put("[data]\r\nnotes=keep\r\n");
  EXPECT_THROW(WritePrivateProfileString("data", "notes", "a\r\nb", file), rt::RuntimeError);
  EXPECT_EQ(Bytes(), "[data]\r\nnotes=keep\r\n");
  // The two valid lines take 20 bytes, so the file is 20 bytes over the limit and its size is the
  // only reason for refusal.
  std::string huge = "[data]\r\nnotes=keep\r\n" + std::string(kMaxProfileBytes, 'x');
  Put(huge);
  EXPECT_THROW(WritePrivateProfileString("data", "tone1", "x", file), rt::RuntimeError);
  EXPECT_EQ(Bytes().size(), huge.size());
  // The refused writes must leave no extra file behind either.
  EXPECT_EQ(Entries(), 1u);
}

// The same [data] section in each form an editor may save it in: read after
// the mark, and a write keeps the form and never adds a second section.
TEST_F(ProfileFile, ByteOrderMarkFormsAreReadAndWrittenBackInTheirForm) {
  struct Form {
    const char* what;
    TextForm form;
    std::string mark;
  };
  const Form forms[] = {
      {"UTF-8 with a mark", TextForm::Utf8Bom, "\xEF\xBB\xBF"},
      {"UTF-16LE", TextForm::Utf16Le, "\xFF\xFE"},
      {"UTF-16BE", TextForm::Utf16Be, "\xFE\xFF"},
      {"no mark", TextForm::Bytes, ""},
  };
  // The emoji is U+1F9F5, which UTF-16 stores as the pair D83E DDF5, so both halves must survive
  // the round trip.
  const std::string text = "[data]\r\nnotes=caf\xC3\xA9 \xF0\x9F\xA7\xB5\r\nclrdesc1=red\r\n";  // a thread emoji beyond 16 bits
  for (const Form& f : forms) {
    std::string bytes = EncodeText(text, f.form);
    EXPECT_EQ(bytes.substr(0, f.mark.size()), f.mark) << f.what;
    Put(bytes);
    EXPECT_EQ(GetPrivateProfileString("DATA", "notes", "", file), "caf\xC3\xA9 \xF0\x9F\xA7\xB5") << f.what;
    WritePrivateProfileString("data", "notes", "new", file);
    WritePrivateProfileString("data", "clrdesc2", "blue", file);
    // Decoding the whole file, not just one key, would reveal a second [data] section or a changed
    // form.
    DecodedText back = DecodeText(Bytes());
    EXPECT_EQ(back.form, f.form) << f.what;
    EXPECT_EQ(back.text, "[data]\r\nnotes=new\r\nclrdesc1=red\r\nclrdesc2=blue\r\n") << f.what;
    EXPECT_EQ(GetPrivateProfileString("data", "clrdesc1", "", file), "red") << f.what;
  }
}

TEST(TextEncoding, BrokenUtf16ReadsAsReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  // The length is given because the zero bytes would end a C string early. After the mark the
  // units are 0061, D800 and 0062; the `b` must not be swallowed as the missing half.
  EXPECT_EQ(DecodeText(std::string("\xFF\xFE" "a\0" "\x00\xD8" "b\0", 8)).text, "a" + replacement + "b");  // a lone high half
  EXPECT_EQ(DecodeText(std::string("\xFE\xFF" "\0a" "\xDC\x00", 6)).text, "a" + replacement);              // a lone low half
  EXPECT_EQ(DecodeText(std::string("\xFF\xFE" "a\0" "b", 5)).text, "a" + replacement);                      // an odd last byte
  EXPECT_EQ(DecodeText("\xFF\xFE").text, "");
}

TEST_F(ProfileFile, ATooLargeFileSaysSo) {
  Put("[data]\r\nnotes=keep\r\n" + std::string(kMaxProfileBytes, 'x'));
  try {
    // A file over the limit throws on reading too, and does not fall back to the default as a
    // missing file does.
    GetPrivateProfileString("data", "notes", "", file);
    FAIL();
  } catch (const rt::RuntimeError& e) {
    EXPECT_NE(e.description().find("larger than 1 MB, not read"), std::string::npos) << e.description();
  }
}

}  // namespace
}  // namespace ini
