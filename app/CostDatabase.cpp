/*
 * Keeps one named Qt connection to an SQLite file and runs the cost statements over it. openADODB
 * comes first: it makes the folder and file when missing, checks or seeds the database, and only
 * then marks the shared DatabaseState open. Later statements go through RunQuery, which refuses
 * while the state is closed and shows its own failures, so callers only test for nullopt. The
 * single-value readers turn a failure or a null into a raised error, catch it themselves and give
 * an empty text or 0. CloseDatabase leaves a reason behind for statements that come too late.
 */
#include "CostDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <QVariant>
#include <cerrno>
#include <charconv>
#include <climits>

#include "ComboBox.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "modGeneral.h"

namespace hoopview {

const char* const kCostDatabaseName = "vorla.db";
const char* const kNotSet = "<Not Set>";

namespace {

const char* kConnectionName = "CostDatabase";
constexpr int kClosedConnection = 3704;  // the number a statement on a closed connection always had
constexpr int kObjectNotSet = 91;
constexpr int kInvalidUseOfNull = 94;

// The statements of each cost table. Table names come only from this list.
struct TableStatements {
  // Both tables fill these members by position, so a new statement must go into the same place in
  // each initialiser.
  Sql cost, list, rows, insert, update, remove;
};
// The update and the delete end in "description <> ?", to which kNotSet is bound. The placeholder
// row therefore matches neither, and the statement succeeds with no row affected. The test reads
// the stored description, not the new one.
constexpr TableStatements kThreadStatements{
    "SELECT cost FROM tblthreads WHERE id = ?",
    "SELECT id, description FROM tblthreads ORDER BY description COLLATE NOCASE, id",
    "SELECT id, description, cost FROM tblthreads ORDER BY description COLLATE NOCASE, id",
    "INSERT INTO tblthreads (description, cost) VALUES (?, ?)",
    "UPDATE tblthreads SET description = ?, cost = ? WHERE id = ? AND description <> ?",
    "DELETE FROM tblthreads WHERE id = ? AND description <> ?",
};
constexpr TableStatements kAddonStatements{
    "SELECT cost FROM tbladdons WHERE id = ?",
    "SELECT id, description FROM tbladdons ORDER BY description COLLATE NOCASE, id",
    "SELECT id, description, cost FROM tbladdons ORDER BY description COLLATE NOCASE, id",
    "INSERT INTO tbladdons (description, cost) VALUES (?, ?)",
    "UPDATE tbladdons SET description = ?, cost = ? WHERE id = ? AND description <> ?",
    "DELETE FROM tbladdons WHERE id = ? AND description <> ?",
};

const TableStatements& StatementsOf(CostTable table) {
  return table == CostTable::Threads ? kThreadStatements : kAddonStatements;
}

// Ids are never used again after a row is deleted (AUTOINCREMENT): a design's
// information file that still names a deleted id must not come to name
// another thread.
constexpr Sql kSchema[] = {
    "CREATE TABLE system (id INTEGER PRIMARY KEY, thecurrency TEXT)",
    "CREATE TABLE tblthreads (id INTEGER PRIMARY KEY AUTOINCREMENT, description TEXT NOT NULL DEFAULT '', "
    "cost REAL NOT NULL DEFAULT 0)",
    "CREATE TABLE tbladdons (id INTEGER PRIMARY KEY AUTOINCREMENT, description TEXT NOT NULL DEFAULT '', "
    "cost REAL NOT NULL DEFAULT 0)",
};
constexpr Sql kSchemaVersionStatement = "PRAGMA user_version = 1";
// The id is fixed at 1 because kCurrency and kUpdateCurrency look for that row only.
constexpr Sql kSeedCurrency = "INSERT INTO system (id, thecurrency) VALUES (1, ?)";
constexpr Sql kSeedThread = "INSERT INTO tblthreads (description, cost) VALUES (?, 0)";
constexpr Sql kSeedAddon = "INSERT INTO tbladdons (description, cost) VALUES (?, 0)";
// What the program needs of a database, whoever made it.
constexpr Sql kSchemaChecks[] = {
    "SELECT id, thecurrency FROM system LIMIT 0",
    "SELECT id, description, cost FROM tblthreads LIMIT 0",
    "SELECT id, description, cost FROM tbladdons LIMIT 0",
};
constexpr Sql kQuickCheck = "PRAGMA quick_check";
// sqlite_master lists the tables and other objects of a file, so a newly made file counts 0.
constexpr Sql kObjectCount = "SELECT count(*) FROM sqlite_master";
constexpr Sql kCurrency = "SELECT thecurrency FROM system WHERE id = 1";
constexpr Sql kUpdateCurrency = "UPDATE system SET thecurrency = ? WHERE id = 1";
constexpr Sql kInsertCurrency = "INSERT INTO system (id, thecurrency) VALUES (1, ?)";

static_assert(kCostSchemaVersion == 1, "kSchemaVersionStatement names the version");

// What outlives a single open attempt: the file tried last, why it is not usable, and whether
// statements may run. The path is kept after a failure so that messages can still name it.
struct DatabaseState {
  std::string file;
  std::string problem;
  bool open = false;
};
DatabaseState& State() {
  static DatabaseState state;
  return state;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

struct Failure {
  int number;
  std::string description;
};

// Qt gives the native error code as text. When that is empty or not a number, 1 stands in for it,
// and the driver's text is used when the database supplied none.
Failure FailureOf(const QSqlError& error) {
  bool numeric = false;
  int number = error.nativeErrorCode().toInt(&numeric);
  std::string text = S(error.databaseText().isEmpty() ? error.driverText() : error.databaseText());
  return {numeric ? number : 1, text};
}

void ShowStatementError(const Failure& f) {
  forms::MsgBox("Error :" + std::to_string(f.number) + " " + f.description, forms::vbOKOnly);
}

void ShowDbError(int number, const std::string& description) {
  forms::MsgBox("Error :" + std::to_string(number) + " " + description, forms::vbCritical, "DB Error");
}

// A log that cannot be written must not stop the opening of the database, nor hide the failure
// being reported.
void LogQuietly(const std::string& text) {
  try {
    WriteLog(text);
  } catch (const rt::RuntimeError&) {
  }
}

// A statement run while the database is opened: its failure is the caller's
// to report.
std::optional<Failure> Execute(QSqlQuery& query, Sql statement, const QVariantList& values = {}) {
  // Values are bound by position, so their order in the list must be that of the question marks in
  // the statement.
  if (!query.prepare(statement.text)) return FailureOf(query.lastError());
  for (const QVariant& v : values) query.addBindValue(v);
  if (!query.exec()) return FailureOf(query.lastError());
  return std::nullopt;
}

// Makes the tables and their first rows in one transaction, so a failure part-way leaves none of
// them. After the first failure the remaining steps are skipped and that failure is the one
// returned.
std::optional<Failure> Seed(QSqlDatabase& db) {
  if (!db.transaction()) return FailureOf(db.lastError());
  QSqlQuery q(db);
  std::optional<Failure> failed;
  for (Sql s : kSchema)
    if (!failed) failed = Execute(q, s);
  // The symbol comes from the default locale at this moment. It is stored as text, so a later
  // change of locale does not alter it.
  std::string symbol = S(QLocale().currencySymbol(QLocale::CurrencySymbol));
  if (!failed) failed = Execute(q, kSeedCurrency, {Q(symbol)});
  if (!failed) failed = Execute(q, kSeedThread, {QString(kNotSet)});
  if (!failed) failed = Execute(q, kSeedAddon, {QString(kNotSet)});
  if (!failed) failed = Execute(q, kSchemaVersionStatement);
  // Ends the last statement before the transaction is closed, as SQLite may refuse to commit while
  // one is still active.
  q.finish();
  if (failed) {
    db.rollback();
    return failed;
  }
  if (!db.commit()) return FailureOf(db.lastError());
  return std::nullopt;
}

// Reads only, until it has found the file sound and either ours or empty.
std::optional<Failure> CheckAndSeed(QSqlDatabase& db) {
  // The order matters: soundness first, then the object count, then seeding, and last the column
  // checks, which a freshly seeded file goes through too. A file that holds other tables is not
  // seeded; it fails the column checks unchanged.
  if (!db.open()) return FailureOf(db.lastError());
  QSqlQuery q(db);
  if (auto f = Execute(q, kQuickCheck)) return f;
  // A sound file answers with the single row "ok". Otherwise the rows describe problems, and the
  // first of them is quoted in the message.
  if (!q.next() || q.value(0).toString() != "ok")
    return Failure{11, "the database disk image is malformed (" + S(q.value(0).toString()) + ")"};
  if (auto f = Execute(q, kObjectCount)) return f;
  bool empty = q.next() && q.value(0).toLongLong() == 0;
  // Ends the count's read before Seed opens its transaction on the same connection.
  q.finish();
  if (empty) {
    if (auto f = Seed(db)) return f;
  }
  for (Sql check : kSchemaChecks)
    if (auto f = Execute(q, check)) return f;
  return std::nullopt;
}

// Makes an empty file that only its owner may read: SQLite gives its journal
// files the database file's mode.
bool MakePrivateFile(const std::string& path, std::string& reason) {
  // O_EXCL makes the call fail if something has appeared under that name since the caller looked,
  // so an existing file is never taken for a new one. The mode is given at creation, which leaves
  // no moment with wider rights.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason = rt::ErrorText(rt::ErrorNumberOfErrno(errno));
    return false;
  }
  ::close(fd);
  return true;
}

void DropConnection() {
  {
    // The handle lives in its own block because removeDatabase expects no QSqlDatabase copy of the
    // connection to remain. The false argument fetches the connection without opening it.
    QSqlDatabase db = QSqlDatabase::database(kConnectionName, false);
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(kConnectionName);
  State().open = false;
}

// Needs State().file to be set already. The text is kept as the problem, so each later statement
// on the closed database can repeat the reason.
void ReportOpenFailure(const Failure& f) {
  std::string description = "The cost database '" + State().file + "' cannot be opened: " + f.description;
  State().problem = description;
  forms::MsgBox("Error OpenDB:" + std::to_string(f.number) + " " + description, forms::vbOKOnly);
  LogQuietly("Error in openADODB");
  LogQuietly("Error: " + std::to_string(f.number));
  LogQuietly("Error: " + description);
}

// The first column of the first row, or nullopt when there is no row.
// Raises what the caller reports: 91 for a failed statement, 94 for a null.
std::optional<QVariant> FirstValue(Sql statement, const QVariantList& values) {
  std::optional<QSqlQuery> q = RunQuery(statement, values);
  // RunQuery has shown its own box by now; raising here makes the caller show its "DB Error" box
  // as well.
  if (!q) rt::Raise(kObjectNotSet, "Object variable or With block variable not set");
  if (!q->next()) return std::nullopt;
  QVariant v = q->value(0);
  if (v.isNull()) rt::Raise(kInvalidUseOfNull, "Invalid use of Null");
  return v;
}

}  // namespace

std::string& CurrencyText() {
  static std::string text;
  return text;
}

// With "£" as the currency and a British locale, 1234.5 becomes "£1,234.50".
std::string AmountText(double amount) { return CurrencyText() + S(QLocale().toString(amount, 'f', 2)); }

bool openADODB(const std::string& folder, const std::string& fileName) {
  // A second call replaces the connection, even when the new file then fails to open.
  if (State().open) CloseDatabase();
  State().file = folder + "/" + fileName;
  State().problem.clear();
  std::string connection = "Driver=QSQLITE;Database=" + State().file;
  LogQuietly("DB string: " + connection);
  LogQuietly("Opening DB...");
  bool created = false;
  std::string reason;
  try {
    rt::MakeFolder(folder, 0700);
  } catch (const rt::RuntimeError& e) {
    ReportOpenFailure({e.number(), e.description()});
    return false;
  }
  if (rt::IsDirectory(State().file)) {
    // The make below would only say "File already exists", which hides why.
    ReportOpenFailure({rt::kPathFileAccessError, "it is a folder, not a file"});
    return false;
  }
  if (!rt::FileExists(State().file)) {
    if (!MakePrivateFile(State().file, reason)) {
      ReportOpenFailure({rt::kPathFileAccessError, reason});
      return false;
    }
    // Remembered so that a failure below removes only a file this call has made.
    created = true;
  }
  std::optional<Failure> failed;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kConnectionName);
    if (!db.isValid()) {
      failed = Failure{1, "the SQLite driver of Qt (QSQLITE) is not installed"};
    } else {
      // mode=rw never makes a file: a missing one was made above with its mode.
      QString uri = QUrl::fromLocalFile(Q(State().file)).toString(QUrl::FullyEncoded) + "?mode=rw";
      // The path is percent-encoded, so a "?" in a folder name becomes "%3F" and does not start
      // the URI's options early. The connect option below is what makes SQLite read the name as a
      // URI.
      db.setDatabaseName(uri);
      db.setConnectOptions("QSQLITE_OPEN_URI");
      failed = CheckAndSeed(db);
    }
  }
  if (failed) {
    // The connection is dropped before the file is removed, so nothing still holds it open. The
    // block above has already released its own handle.
    DropConnection();
    if (created) rt::RemoveIfExists(State().file);
    ReportOpenFailure(*failed);
    return false;
  }
  State().open = true;
  LogQuietly("Opening DB...DONE");
  return true;
}

void CloseDatabase() {
  if (!State().open) return;
  DropConnection();
  State().problem = "The cost database '" + State().file + "' has been closed.";
}

bool DatabaseIsOpen() { return State().open; }
std::string DatabaseFile() { return State().file; }
std::string DatabaseProblem() {
  if (State().open) return {};
  return State().problem.empty() ? "The cost database has not been opened." : State().problem;
}

// A statement that matches no row is still a success here; callers that care look at
// numRowsAffected or next. The query returned stands before its first row and must not be used
// after CloseDatabase.
std::optional<QSqlQuery> RunQuery(Sql statement, const QVariantList& values) {
  if (!State().open) {
    ShowStatementError({kClosedConnection, DatabaseProblem()});
    return std::nullopt;
  }
  QSqlQuery q(QSqlDatabase::database(kConnectionName, false));
  if (auto f = Execute(q, statement, values)) {
    ShowStatementError(*f);
    return std::nullopt;
  }
  return q;
}

std::string GetCurrency() {
  try {
    std::optional<QVariant> v = FirstValue(kCurrency, {});
    return v ? S(v->toString()) : std::string();
  } catch (const rt::RuntimeError& e) {
    ShowDbError(e.number(), e.description());
    return {};
  }
}

// An id without a row costs 0 and shows nothing, while a failed statement or a null cost shows a
// box and also gives 0.
double GetCost(CostTable table, int32_t id) {
  try {
    std::optional<QVariant> v = FirstValue(StatementsOf(table).cost, {id});
    return v ? v->toDouble() : 0.0;
  } catch (const rt::RuntimeError& e) {
    ShowDbError(e.number(), e.description());
    return 0.0;
  }
}

double GetThreadCost(int32_t id) { return GetCost(CostTable::Threads, id); }
double GetAddonCost(int32_t id) { return GetCost(CostTable::Addons, id); }

bool SaveCurrency(const std::string& text) {
  std::optional<QSqlQuery> q = RunQuery(kUpdateCurrency, {Q(text)});
  // SQLite counts the rows matched, even when the text stays the same, so 0 below really means
  // that the row is missing.
  if (!q) return false;
  // A database without its system row gets one, so the text is not lost.
  if (q->numRowsAffected() == 0) return RunQuery(kInsertCurrency, {Q(text)}).has_value();
  return true;
}

// Adds to what the combo already holds; clearing it is up to the caller. If a null description
// turns up, the entries added before it stay.
void FillComboFromQuery(forms::ComboBox& combo, CostTable table) {
  try {
    std::optional<QSqlQuery> q = RunQuery(StatementsOf(table).list);
    if (!q) rt::Raise(kObjectNotSet, "Object variable or With block variable not set");
    while (q->next()) {
      if (q->value(1).isNull()) rt::Raise(kInvalidUseOfNull, "Invalid use of Null");
      combo.AddItem(S(q->value(1).toString()));
      combo.SetItemData(combo.NewIndex(), static_cast<int32_t>(q->value(0).toLongLong()));
    }
  } catch (const rt::RuntimeError& e) {
    ShowDbError(e.number(), e.description());
  }
}

int32_t CostCodeOf(const std::string& text) {
  std::string digits = rt::Trim(text);
  // from_chars accepts a minus but no plus, so a leading plus is taken off first.
  if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
  long long value = 0;
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, value);
  // " +42 " gives 42. "12a" is refused because parsing stops before the end, and 2147483648
  // because it fits a long long but not 32 bits.
  if (digits.empty() || error != std::errc() || stop != end || value < INT32_MIN || value > INT32_MAX)
    rt::Raise(rt::kTypeMismatch);
  return static_cast<int32_t>(value);
}

std::optional<std::vector<CostRow>> ReadCostRows(CostTable table) {
  std::optional<QSqlQuery> q = RunQuery(StatementsOf(table).rows);
  if (!q) return std::nullopt;
  // Unlike the combo's filling, a null raises nothing here: it becomes an empty description or a
  // cost of 0.
  std::vector<CostRow> rows;
  while (q->next()) rows.push_back({q->value(0).toLongLong(), S(q->value(1).toString()), q->value(2).toDouble()});
  return rows;
}

std::optional<int64_t> AddCostRow(CostTable table, const std::string& description, double cost) {
  std::optional<QSqlQuery> q = RunQuery(StatementsOf(table).insert, {Q(description), cost});
  if (!q) return std::nullopt;
  return q->lastInsertId().toLongLong();
}

// False has two meanings: the statement failed, which has been shown, or no row matched, which is
// silent. The latter happens for a deleted id and for the "<Not Set>" row.
bool UpdateCostRow(CostTable table, const CostRow& row) {
  std::optional<QSqlQuery> q = RunQuery(StatementsOf(table).update,
                                        {Q(row.description), row.cost, QVariant::fromValue<qlonglong>(row.id), QString(kNotSet)});
  return q && q->numRowsAffected() == 1;
}

bool DeleteCostRow(CostTable table, int64_t id) {
  // The id is passed as qlonglong because int64_t may be a plain long, for which QVariant has no
  // constructor of its own.
  std::optional<QSqlQuery> q = RunQuery(StatementsOf(table).remove, {QVariant::fromValue<qlonglong>(id), QString(kNotSet)});
  return q && q->numRowsAffected() == 1;
}

}  // namespace hoopview
