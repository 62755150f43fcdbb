// The cost database on real SQLite files: made and seeded once, read by fixed
// statements with bound values, and left alone when it cannot be used.
#include <sys/stat.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "ComboBox.h"
#include "CostFixture.h"
#include "RuntimeError.h"

namespace hoopview::testing_costs {
namespace {

using Costs = CostFixture;

// Reads the file with a connection of its own, as another program would.
std::vector<std::string> Column(const std::string& file, const char* statement) {
  std::vector<std::string> values;
  {
    // The inner block ends the query and the connection object before removeDatabase runs. Qt
    // requires this: removing a connection still in use warns and leaves its queries broken.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-reader");
    db.setDatabaseName(QString::fromStdString(file));
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(statement)) << statement;
    while (q.next()) values.push_back(q.value(0).toString().toStdString());
  }
  QSqlDatabase::removeDatabase("test-reader");
  return values;
}

TEST_F(Costs, TheFirstOpenMakesAPrivateFileAndSeedsItOnce) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(messages.empty());
  struct stat info {};
  ASSERT_EQ(::stat(DbFile().c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner
  // alone. The folder also needs the owner's search bit, hence 0700.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(Folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(GetCurrency(), "\xC2\xA3");  // the British pound sign
  CloseDatabase();

  // The stored schema version is read after CloseDatabase, through the separate connection.
  EXPECT_EQ(Column(DbFile(), "PRAGMA user_version"), std::vector<std::string>{"1"});
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Open());  // opening again seeds nothing more
  CloseDatabase();
  // SQLite turns a real number into text with its decimal point, so 0.0 shows that the cost is
  // stored as a real; an integer would read as 0. A second seeding would give a second row here.
  EXPECT_EQ(Column(DbFile(), "SELECT description || '=' || cost FROM tblthreads"),
            std::vector<std::string>{"<Not Set>=0.0"});
  EXPECT_EQ(Column(DbFile(), "SELECT description || '=' || cost FROM tbladdons"),
            std::vector<std::string>{"<Not Set>=0.0"});
  EXPECT_EQ(Column(DbFile(), "SELECT id || '=' || thecurrency FROM system"),
            std::vector<std::string>{"1=\xC2\xA3"});
}

TEST_F(Costs, ListsSortWithoutCaseAndCarryTheRowIds) {
  ASSERT_TRUE(Open());
  // The rows go in out of alphabetical order, so the list order below cannot come from insertion
  // order. The result is dereferenced unchecked: these inserts are expected to succeed.
  int64_t cherry = *AddCostRow(CostTable::Threads, "cherry", 1.5);
  int64_t apple = *AddCostRow(CostTable::Threads, "Apple", 2);
  int64_t banana = *AddCostRow(CostTable::Threads, "banana", 0.25);
  forms::ComboBox combo;
  FillComboFromQuery(combo, CostTable::Threads);
  ASSERT_EQ(combo.ListCount(), 4);
  // The seeded row comes first because '<' sorts before the letters.
  EXPECT_EQ(combo.List(0), "<Not Set>");
  EXPECT_EQ(combo.List(1), "Apple");
  EXPECT_EQ(combo.List(2), "banana");
  EXPECT_EQ(combo.List(3), "cherry");
  EXPECT_EQ(combo.ItemData(1), apple);
  EXPECT_EQ(combo.ItemData(2), banana);
  EXPECT_EQ(combo.ItemData(3), cherry);
  // Filling the list chooses nothing; a caller has to set the index itself.
  EXPECT_EQ(combo.ListIndex(), -1);
  EXPECT_DOUBLE_EQ(GetThreadCost(static_cast<int32_t>(cherry)), 1.5);
  // Ids belong to one table. The add-ons hold just their seeded row, so a thread's id finds
  // nothing there and costs 0, without a message.
  EXPECT_DOUBLE_EQ(GetAddonCost(static_cast<int32_t>(cherry)), 0);  // the other table
  EXPECT_DOUBLE_EQ(GetThreadCost(987654), 0);                       // an unknown id
  EXPECT_TRUE(messages.empty());
  // A deleted row's id is never given to a new one.
  ASSERT_TRUE(DeleteCostRow(CostTable::Threads, banana));
  // Banana was the last row added and had the highest id. A plain SQLite row id would be the
  // highest remaining one plus one, which is banana's again, so a strictly greater id shows that
  // ids are not reused. Designs store these ids, and a reused one would price them by another row.
  EXPECT_GT(*AddCostRow(CostTable::Threads, "damson", 3), banana);
}

TEST_F(Costs, TheNotSetRowCannotBeChangedOrDeleted) {
  ASSERT_TRUE(Open());
  std::vector<CostRow> rows = *ReadCostRows(CostTable::Addons);
  ASSERT_EQ(rows.size(), 1u);
  // The copy keeps the id, so this is an attempt to rename the seeded row and not to add one.
  CostRow renamed = rows[0];
  renamed.description = "Sequins";
  EXPECT_FALSE(UpdateCostRow(CostTable::Addons, renamed));
  EXPECT_FALSE(DeleteCostRow(CostTable::Addons, rows[0].id));
  EXPECT_EQ(ReadCostRows(CostTable::Addons)->at(0).description, "<Not Set>");
}

TEST_F(Costs, InjectedTextStaysData) {
  ASSERT_TRUE(Open());
  // The quote and bracket would end a value pasted into an INSERT statement; as a bound value the
  // text is stored letter by letter.
  const std::string evil = "x'); DROP TABLE tblthreads; --";
  int64_t id = *AddCostRow(CostTable::Threads, evil, 4);
  ASSERT_TRUE(SaveCurrency("'; DELETE FROM tbladdons; --"));
  EXPECT_EQ(GetCurrency(), "'; DELETE FROM tbladdons; --");
  std::vector<CostRow> rows = *ReadCostRows(CostTable::Threads);
  // The seeded row and the new one. '<' sorts before 'x', so the new row is at index 1.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].description, evil);
  EXPECT_EQ(rows[1].id, id);
  EXPECT_EQ(ReadCostRows(CostTable::Addons)->size(), 1u);

  // A code read from a design's information file is a whole number or nothing.
  struct Code {
    const char* text;
    std::optional<int32_t> id;
  };
  // Blanks around the number and a sign are accepted. 2147483647 is the largest 32-bit value and
  // passes, while one more is refused instead of wrapping. Fractions, hexadecimal, exponents,
  // trailing text and empty or blank text are all type mismatches.
  const Code codes[] = {{"42", 42},         {" 7 ", 7},        {"+3", 3},          {"-2", -2},
                        {"2147483647", INT32_MAX},           {"2147483648", {}}, {"1 OR 1=1", {}},
                        {"1; DROP TABLE tblthreads", {}},    {"1.5", {}},        {"0x10", {}},
                        {"", {}},           {"  ", {}},        {"1e3", {}}};
  for (const Code& c : codes) {
    if (c.id) {
      EXPECT_EQ(CostCodeOf(c.text), *c.id) << c.text;
    } else {
      try {
        CostCodeOf(c.text);
        // Reached when no error was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE() << "accepted " << c.text;
      } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::kTypeMismatch);
      }
    }
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Costs, SavingTheCurrencyWithoutTheSystemRowMakesIt) {
  ASSERT_TRUE(Open());
  // With the row gone, an update alone would change nothing, so the first save has to insert the
  // row and the second has to change it.
  ASSERT_TRUE(RunQuery("DELETE FROM system"));
  EXPECT_EQ(GetCurrency(), "");
  // The trailing blank is kept, since it is the gap between currency and amount.
  ASSERT_TRUE(SaveCurrency("EUR "));
  EXPECT_EQ(GetCurrency(), "EUR ");
  ASSERT_TRUE(SaveCurrency("$"));
  EXPECT_EQ(GetCurrency(), "$");
  EXPECT_TRUE(messages.empty());
}

TEST_F(Costs, AmountsFollowTheCurrencyTextAndTheRegionalFormat) {
  CurrencyText() = "\xC2\xA3";
  // A rate of 2.00 per 1000 stitches for 12500 stitches is 2 * 12.5 = 25. The literal is split
  // because a hexadecimal escape would take the digits after it as its own.
  EXPECT_EQ(AmountText(2.0 * 12500 / 1000), "\xC2\xA3" "25.00");
  EXPECT_EQ(AmountText(1234.5), "\xC2\xA3" "1,234.50");
  CurrencyText() = "";
  EXPECT_EQ(AmountText(0), "0.00");
  // The separators follow the default locale at the time of the call, so the same amount swaps its
  // comma and point. TearDown resets the locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  CurrencyText() = "EUR ";
  EXPECT_EQ(AmountText(1234.5), "EUR 1.234,50");
}

TEST_F(Costs, AFileThatIsNoCostDatabaseIsNamedAndLeftAsItWas) {
  // Open has not run yet, so the folder must be made before a file can be placed in it.
  rt::MakeFolder(Folder(), 0700);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A file of another kind, and an SQLite file of another program.
  std::string foreign = scratch.Path() + "/foreign.db";
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
    db.setDatabaseName(QString::fromStdString(foreign));
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec("CREATE TABLE notes (id INTEGER, text TEXT)");
  }
  QSqlDatabase::removeDatabase("maker");
  const Case cases[] = {
      {"text", std::string("Standard Jet DB\0\0\0 not sqlite at all", 36) + std::string(4000, 'j')},
      {"another program's database", Bytes(foreign)},
  };
  for (const Case& c : cases) {
    messages.clear();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Open reads them. It also replaces the file of the case before.
    std::ofstream(DbFile(), std::ios::binary) << c.bytes;
    EXPECT_FALSE(Open()) << c.what;
    EXPECT_FALSE(DatabaseIsOpen());
    ASSERT_EQ(messages.size(), 1u) << c.what;
    // A search from the back limited to position 0 asks whether the text starts with these words.
    EXPECT_EQ(messages[0].text.rfind("Error OpenDB:", 0), 0u);
    EXPECT_NE(messages[0].text.find("'" + DbFile() + "'"), std::string::npos) << messages[0].text;
    EXPECT_NE(DatabaseProblem().find(DbFile()), std::string::npos);
    EXPECT_EQ(Bytes(DbFile()), c.bytes) << c.what;
  }
  // Later lookups report and give nothing, and nothing fails beyond that.
  messages.clear();
  // With no open database a lookup falls back to 0 or empty text and a save reports false.
  EXPECT_DOUBLE_EQ(GetThreadCost(1), 0);
  EXPECT_EQ(GetCurrency(), "");
  EXPECT_FALSE(SaveCurrency("x"));
  EXPECT_TRUE(Shown("Error :3704 The cost database '" + DbFile() + "' cannot be opened"));
}

TEST_F(Costs, AFolderThatCannotHoldTheDatabaseIsReported) {
  // A plain file takes the folder's path, so neither the folder nor the database can be made.
  scratch.Touch("appdata/Vorla", "a file where the folder should be");
  EXPECT_FALSE(Open());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find(DbFile()), std::string::npos);
  EXPECT_EQ(Bytes(scratch.Path() + "/appdata/Vorla"), "a file where the folder should be");
}

}  // namespace
}  // namespace hoopview::testing_costs
