#pragma once
// The CostDatabase: the currency text and the two cost tables, threads and
// add-ons, each priced per 1000 stitches. An SQLite file in the
// UserDataFolder, made (mode 0600) and seeded the first time it is opened.
// One connection serves the program; every routine runs on the user-interface
// thread. Every statement is a fixed text with its values bound: no text of a
// user or of a file ever becomes part of a statement.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QSqlQuery>
#include <QVariantList>

namespace forms {
class ComboBox;
}

namespace hoopview {

// The database's file name in the UserDataFolder. Not the Jet file name: the
// file is SQLite, and a Jet program that found it under that name would take
// it for damaged.
extern const char* const kCostDatabaseName;  // "vorla.db"
// The schema this program makes (PRAGMA user_version).
constexpr int kCostSchemaVersion = 1;
// The row of either table that stands for no choice.
extern const char* const kNotSet;  // "<Not Set>"

enum class CostTable { Threads, Addons };

// The text put in front of every amount shown; set from GetCurrency at start.
std::string& CurrencyText();
// CurrencyText followed by `amount` in the user's regional number format.
std::string AmountText(double amount);

// Opens the database `folder`/`fileName`, making the folder (0700) and the
// file when missing. A file that cannot be opened, is damaged or lacks the
// tables shows "Error OpenDB:" with the reason and the file's name, is logged,
// and is left as it was; the connection stays closed. True when open.
bool openADODB(const std::string& folder, const std::string& fileName);
void CloseDatabase();
bool DatabaseIsOpen();
// The file of the last open attempt, and why it is not open ("" when it is).
std::string DatabaseFile();
std::string DatabaseProblem();

// A statement text the program wrote: only a literal can become one.
struct Sql {
  consteval Sql(const char* statement) : text(statement) {}
  const char* text;
};
// Runs one statement with `values` bound to its "?" in order. A failure
// shows "Error :" with the number and text and gives nullopt.
std::optional<QSqlQuery> RunQuery(Sql statement, const QVariantList& values = {});

// The currency of the system row; "" when there is none. Failures show a
// "DB Error" box and give "" (and the costs 0).
std::string GetCurrency();
double GetThreadCost(int32_t id);
double GetAddonCost(int32_t id);
double GetCost(CostTable table, int32_t id);
// Stores the currency in the system row, making the row when it is missing.
// True when stored; a failure has been shown.
bool SaveCurrency(const std::string& text);
// Appends one entry per row of `table`, in order of description without
// case, with the row's id as the entry's item data.
void FillComboFromQuery(forms::ComboBox& combo, CostTable table);

// A thread or add-on code read from a design's information file as the id it
// names: blanks around an optional sign and decimal digits, in the 32-bit
// range. Anything else raises 13 (type mismatch).
int32_t CostCodeOf(const std::string& text);

// The rows of a cost table as the cost window edits them.
struct CostRow {
  int64_t id = 0;
  std::string description;
  double cost = 0;
};
// In order of description without case. nullopt when the statement failed
// (shown).
std::optional<std::vector<CostRow>> ReadCostRows(CostTable table);
// The new row's id; nullopt on a failure (shown).
std::optional<int64_t> AddCostRow(CostTable table, const std::string& description, double cost);
bool UpdateCostRow(CostTable table, const CostRow& row);
bool DeleteCostRow(CostTable table, int64_t id);

}  // namespace hoopview
