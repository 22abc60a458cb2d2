#include "platform/db/connection.h"
#include "platform/db/connection_private.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QUrl>

#include "platform/db/jet_shape.h"
#include "platform/db/jet_tokens.h"
#include "platform/db/schema_cache.h"
#include "platform/db/sqlite_messages.h"

namespace db {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
constexpr int kIterations = 100000;
constexpr const char* kFormatVersion = "1";
// Cached translations and prepared statements are dropped wholesale beyond these sizes: the
// program builds many one-off texts (literal keys), and a bounded cache keeps memory flat.
constexpr int kMaxTranslations = 4096;
constexpr int kMaxStatements = 256;

// Durability: WAL with synchronous=FULL syncs the log at every commit, so a committed change
// survives a crash of the program or of the machine; readers (the backup) see the last commit
// while a transaction is open.
constexpr const char* kOpenPragmas =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "PRAGMA foreign_keys=OFF;"
    "PRAGMA cache_size=-65536;"
    "PRAGMA temp_store=MEMORY;";

QString utf8(const char* text) {
  return text ? QString::fromUtf8(text) : QString();
}

QByteArray pbkdf2(const QString& password, const QByteArray& salt, int iterations) {
  const QByteArray pw = password.toUtf8();
  QByteArray out(kDigestBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()),
                        reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                        iterations, EVP_sha256(), kDigestBytes,
                        reinterpret_cast<unsigned char*>(out.data())) != 1)
    return {};
  return out;
}

bool exec_plain(sqlite3* db, const char* sql, QString* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error)
    *error =
        msg ? sqlite_message_text(sqlite3_extended_errcode(db), utf8(msg)) : sqlite_error_text(db);
  sqlite3_free(msg);
  return false;
}

bool is_schema_kind(Translation::Kind kind) {
  switch (kind) {
    case Translation::Kind::CreateTable:
    case Translation::Kind::AlterTable:
    case Translation::Kind::DropTable:
    case Translation::Kind::CreateIndex:
    case Translation::Kind::DropIndex:
    case Translation::Kind::SelectInto:
    case Translation::Kind::Other:
      return true;
    default:
      return false;
  }
}

// True when the Jet text holds a second statement after a ';' (one trailing ';' is allowed,
// as Jet allows it).
bool has_second_statement(const QString& jet_sql) {
  if (!jet_sql.contains(u';')) return false;
  std::vector<jet::Token> tokens;
  QString error;
  if (!jet::tokenize(jet_sql, &tokens, &error)) return false;  // the translator reports it
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].is_op(";")) {
      size_t j = i + 1;
      while (j < tokens.size() && tokens[j].is_op(";")) ++j;
      if (j < tokens.size() && tokens[j].type != jet::Token::Type::End) return true;
    }
  return false;
}

enum class Check { Ours, NotOurs, WrongPassword, MissingPassword, Unreadable };

// Reads our bookkeeping from an open handle and checks the password against it. Reads only.
Check check_password(sqlite3* db, const QString& password, QString* detail, int* sqlite_code) {
  sqlite3_stmt* st = nullptr;
  const QByteArray sql = QByteArray("SELECT key, value FROM ") + kMetaTable;
  const int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
  if (sqlite_code) *sqlite_code = sqlite3_extended_errcode(db);
  if (rc != SQLITE_OK) {
    const int code = sqlite3_errcode(db);
    if (detail) *detail = sqlite_error_text(db);
    // "no such table" is SQLITE_ERROR: a SQLite file without our bookkeeping.
    return (code == SQLITE_ERROR || code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
               ? Check::NotOurs
               : Check::Unreadable;
  }
  QHash<QString, QString> meta;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(st)) == SQLITE_ROW)
    meta.insert(utf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                utf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
  if (sqlite_code) *sqlite_code = sqlite3_extended_errcode(db);
  sqlite3_finalize(st);
  if (step != SQLITE_DONE) {
    if (detail) *detail = sqlite_error_text(db);
    return (step == SQLITE_NOTADB || step == SQLITE_CORRUPT) ? Check::NotOurs : Check::Unreadable;
  }
  const QByteArray salt = QByteArray::fromHex(meta.value("password_salt").toLatin1());
  const QByteArray digest = QByteArray::fromHex(meta.value("password_digest").toLatin1());
  const int iterations = meta.value("password_iterations").toInt();
  if (!meta.contains("format") || salt.isEmpty() || digest.size() != kDigestBytes ||
      iterations <= 0)
    return Check::NotOurs;
  const QByteArray given = pbkdf2(password, salt, iterations);
  if (given.size() == digest.size() &&
      CRYPTO_memcmp(given.constData(), digest.constData(), size_t(digest.size())) == 0)
    return Check::Ours;
  return password.isEmpty() ? Check::MissingPassword : Check::WrongPassword;
}

struct CachedStatement {
  sqlite3_stmt* stmt = nullptr;
  bool in_use = false;
  std::shared_ptr<const StatementShape> shape;
};

}  // namespace

struct Connection::Impl {
  sqlite3* db = nullptr;
  QString path;
  QString error;
  qint64 identity = 0;
  qint64 rows_affected = 0;
  quint64 generation = 0;  // counts layout changes; prepared statements translate again
  int depth = 0;           // transaction nesting: 1 = BEGIN, deeper levels are savepoints
  SchemaCache schema;
  // Per text, without / with rowids; a shared translation of the text's shape comes with the
  // values of the text's literals.
  struct CachedTranslation {
    std::shared_ptr<const Translation> tr;
    std::vector<BoundValue> values;
  };
  QHash<QString, CachedTranslation> translations[2];

  QSet<size_t> met_once;  // hashes of texts translated once and not kept

  // Translations by literal shape; a null translation marks a shape that is translated per text.
  struct ShapeEntry {
    std::shared_ptr<const Translation> tr;
    bool used = false;
  };
  QHash<QString, ShapeEntry> shapes[2];

  void dropTranslations() {
    translations[0].clear();
    translations[1].clear();
    shapes[0].clear();
    shapes[1].clear();
    met_once.clear();
  }
  QHash<QString, CachedStatement> statements;

  void dropStatements() {
    for (auto it = statements.begin(); it != statements.end(); ++it)
      if (!it->in_use) sqlite3_finalize(it->stmt);
    // A statement in use is finalized by releaseStatement when it comes back.
    statements.clear();
  }
};

Connection::Connection() : d(std::make_unique<Impl>()) {}

Connection::~Connection() {
  close();
}

bool Connection::create(const QString& path, const QString& password, QString* error) {
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  if (QFileInfo::exists(path)) return fail(QStringLiteral("数据库文件已存在：%1").arg(path));
  sqlite3* db = nullptr;
  const QByteArray p8 = QFile::encodeName(path);
  if (sqlite3_open_v2(p8.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const QString text =
        QStringLiteral("无法创建数据库文件 %1：%2").arg(path, sqlite_error_text(db));
    sqlite3_close_v2(db);
    return fail(text);
  }
  QByteArray salt(kSaltBytes, '\0');
  QString why;
  bool ok = RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) == 1;
  if (!ok) why = QStringLiteral("无法生成随机盐值");
  const QByteArray digest = ok ? pbkdf2(password, salt, kIterations) : QByteArray();
  if (ok && digest.isEmpty()) {
    ok = false;
    why = QStringLiteral("无法计算密码摘要");
  }
  ok = ok && exec_plain(db, kOpenPragmas, &why) && exec_plain(db, "BEGIN", &why);
  if (ok) {
    const QByteArray ddl =
        QByteArray("CREATE TABLE ") + kMetaTable + " (key TEXT PRIMARY KEY, value TEXT NOT NULL)";
    ok = exec_plain(db, ddl.constData(), &why);
  }
  if (ok) {
    const QByteArray insert = QByteArray("INSERT INTO ") + kMetaTable + " VALUES (?1, ?2)";
    const std::pair<const char*, QByteArray> rows[] = {
        {"format", kFormatVersion},
        {"password_salt", salt.toHex()},
        {"password_iterations", QByteArray::number(kIterations)},
        {"password_digest", digest.toHex()},
    };
    sqlite3_stmt* st = nullptr;
    ok = sqlite3_prepare_v2(db, insert.constData(), -1, &st, nullptr) == SQLITE_OK;
    for (const auto& [key, value] : rows) {
      if (!ok) break;
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
      ok = sqlite3_step(st) == SQLITE_DONE;
      sqlite3_reset(st);
    }
    if (!ok) why = sqlite_error_text(db);
    sqlite3_finalize(st);
  }
  ok = ok && exec_plain(db, "COMMIT", &why);
  sqlite3_close_v2(db);
  if (!ok) {
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    return fail(QStringLiteral("无法创建数据库文件 %1：%2").arg(path, why));
  }
  return true;
}

bool Connection::open(const QString& path, const QString& password) {
  close();
  auto fail = [&](const QString& text) {
    d->error = text;
    return false;
  };
  const QFileInfo info(path);
  if (!info.exists()) return fail(QStringLiteral("找不到数据库文件：%1").arg(path));
  if (!info.isFile()) return fail(QStringLiteral("不是数据库文件：%1").arg(path));
  const QString not_ours = QStringLiteral("文件 %1 不是本系统的数据库，无法打开。").arg(path);
  {
    // Look at the header first: SQLite would take an empty or foreign file for a new database.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      return fail(QStringLiteral("无法读取数据库文件 %1：%2").arg(path, file.errorString()));
    const QByteArray head = file.read(16);
    if (head != QByteArray("SQLite format 3\0", 16)) return fail(not_ours);
  }
  const QByteArray p8 = QFile::encodeName(path);
  // The check runs on a read-only handle so that a refused open leaves the file as it was.
  // Only when SQLite needs to recover the file after a crash (which a read-only handle cannot)
  // is the check repeated on a writable one.
  Check check = Check::Unreadable;
  QString detail;
  // Without a log beside it the file is the whole database: read it as immutable, so that not
  // even the log and shared-memory files appear next to it.
  const bool has_log = QFileInfo::exists(path + "-wal");
  const QByteArray uri =
      "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") +
      (has_log ? "" : "?immutable=1");
  for (int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
    sqlite3* probe = nullptr;
    int code = 0;
    if (sqlite3_open_v2(flags == SQLITE_OPEN_READONLY ? uri.constData() : p8.constData(), &probe,
                        flags | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
      check = check_password(probe, password, &detail, &code);
    else {
      detail = sqlite_error_text(probe);
      check = Check::Unreadable;
    }
    sqlite3_close_v2(probe);
    if (check != Check::Unreadable) break;
  }
  switch (check) {
    case Check::Ours:
      break;
    case Check::NotOurs:
      return fail(not_ours);
    case Check::WrongPassword:
      return fail(QStringLiteral("数据库密码错误，无法打开数据库。"));
    case Check::MissingPassword:
      return fail(QStringLiteral("没有提供数据库密码，无法打开数据库。"));
    case Check::Unreadable:
      return fail(QStringLiteral("无法打开数据库文件 %1：%2").arg(path, detail));
  }
  sqlite3* db = nullptr;
  // One connection serves one thread: SQLite's per-call mutex is not needed.
  if (sqlite3_open_v2(p8.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    const QString text =
        QStringLiteral("无法打开数据库文件 %1：%2").arg(path, sqlite_error_text(db));
    sqlite3_close_v2(db);
    return fail(text);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  QString why;
  if (!exec_plain(db, kOpenPragmas, &why) || !register_jet_functions(db, &why)) {
    sqlite3_close_v2(db);
    return fail(QStringLiteral("无法打开数据库文件 %1：%2").arg(path, why));
  }
  d->db = db;
  d->path = path;
  d->error.clear();
  d->identity = 0;
  d->depth = 0;
  d->schema.setHandle(db);
  d->dropTranslations();
  return true;
}

void Connection::close() {
  if (!d->db) return;
  d->dropStatements();
  // Keeps the planner's statistics current, so that a selective index (使用部门) is preferred
  // over a low-selectivity one (清理标志) on large tables; cheap when nothing changed.
  if (d->depth == 0) sqlite3_exec(d->db, "PRAGMA optimize", nullptr, nullptr, nullptr);
  d->dropTranslations();
  d->schema.setHandle(nullptr);
  sqlite3_close_v2(d->db);
  d->db = nullptr;
  d->depth = 0;
}

bool Connection::isOpen() const {
  return d->db != nullptr;
}
QString Connection::path() const {
  return d->path;
}
QString Connection::lastError() const {
  return d->error;
}
void ConnectionInternals::setLastError(const QString& text) {
  d->error = text;
}
sqlite3* ConnectionInternals::handle() const {
  return d->db;
}
SchemaCache& ConnectionInternals::schema() const {
  return d->schema;
}
qint64 Connection::lastIdentity() const {
  return d->identity;
}
void ConnectionInternals::setLastIdentity(qint64 identity) {
  d->identity = identity;
}
qint64 Connection::rowsAffected() const {
  return d->rows_affected;
}
void ConnectionInternals::setRowsAffected(qint64 rows) {
  d->rows_affected = rows;
}
void ConnectionInternals::takeRowsAffected() {
  d->rows_affected = d->db ? sqlite3_changes64(d->db) : 0;
}
bool Connection::inTransaction() const {
  return d->depth > 0;
}

QString ConnectionInternals::sqliteErrorText() const {
  if (!d->db) return QStringLiteral("数据库没有打开。");
  return sqlite_error_text(d->db);
}

void ConnectionInternals::syncTransactionState() {
  if (d->db && d->depth > 0 && sqlite3_get_autocommit(d->db)) d->depth = 0;
}

quint64 ConnectionInternals::schemaGeneration() const {
  return d->generation;
}

void ConnectionInternals::schemaChanged() {
  ++d->generation;
  d->schema.invalidate();
  d->dropTranslations();
  d->dropStatements();
}

std::shared_ptr<const Translation> ConnectionInternals::translation(
    const QString& jet_sql, const TranslateOptions& options, bool* seen_before,
    std::vector<BoundValue>* values) {
  auto& cache = d->translations[options.expose_rowids ? 1 : 0];
  auto it = cache.constFind(jet_sql);
  if (values) values->clear();
  if (it != cache.constEnd() && (values || it->values.empty())) {
    if (seen_before) *seen_before = true;
    if (values) *values = it->values;
    return it->tr;
  }
  const size_t h = qHash(jet_sql) ^ (options.expose_rowids ? 0x9e3779b9u : 0u);
  std::shared_ptr<Translation> tr;
  auto full = [&] {
    auto t = std::make_shared<Translation>(translate(jet_sql, d->schema, options));
    if (t->ok && has_second_statement(jet_sql)) {
      t->ok = false;
      t->error = QStringLiteral("一次只能执行一条 SQL 语句：%1").arg(jet_sql);
    }
    return t;
  };
  LiteralShape shape;
  if (values && literal_shape(jet_sql, &shape)) {
    auto& shapes = d->shapes[options.expose_rowids ? 1 : 0];
    auto sit = shapes.find(shape.key);
    if (sit != shapes.end()) {
      if (sit->tr && shape_values(*sit->tr, shape, values)) {
        // A text met again is kept with its values, as other texts are kept below.
        if (d->met_once.contains(h)) {
          if (cache.size() >= kMaxTranslations) cache.clear();
          cache.insert(jet_sql, {sit->tr, *values});
        } else {
          if (d->met_once.size() >= kMaxTranslations * 4) d->met_once.clear();
          d->met_once.insert(h);
        }
        if (seen_before) *seen_before = sit->used;
        sit->used = true;
        return sit->tr;
      }
      values->clear();  // this text's literals need the text's own translation
    } else {
      bool parameterised = false;
      auto shaped = std::make_shared<Translation>(
          translate_shape(shape.tokens, d->schema, options, &parameterised));
      tr = full();
      std::vector<QString> sql;
      // The shape is taken only where it gives exactly this text's own translation.
      if (parameterised && shape_values(*shaped, shape, values, &sql) &&
          same_as_full(*shaped, sql, *tr)) {
        if (shapes.size() >= kMaxTranslations) shapes.clear();
        shapes.insert(shape.key, {shaped, false});
        if (seen_before) *seen_before = false;
        return shaped;
      }
      values->clear();
      if (shaped->ok) {
        if (shapes.size() >= kMaxTranslations) shapes.clear();
        shapes.insert(shape.key, {nullptr, false});
      }
    }
  }
  if (!tr) tr = full();
  // Most texts with literal values come once; a text is kept from its second use on, and only
  // a hash of it is remembered after the first.
  const bool again = d->met_once.contains(h);
  if (seen_before) *seen_before = again;
  if (again) {
    if (cache.size() >= kMaxTranslations) cache.clear();
    cache.insert(jet_sql, {tr, {}});
  } else {
    if (d->met_once.size() >= kMaxTranslations * 4) d->met_once.clear();
    d->met_once.insert(h);
  }
  return tr;
}

sqlite3_stmt* ConnectionInternals::acquireStatement(const QString& sqlite_sql,
                                                    std::shared_ptr<const StatementShape>* shape,
                                                    bool keep) {
  if (!d->db) {
    d->error = QStringLiteral("数据库没有打开。");
    return nullptr;
  }
  auto it = keep ? d->statements.find(sqlite_sql) : d->statements.end();
  if (it != d->statements.end() && !it->in_use) {
    it->in_use = true;
    if (shape) *shape = it->shape;
    return it->stmt;
  }
  if (shape) shape->reset();
  const QByteArray sql = sqlite_sql.toUtf8();
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(d->db, sql.constData(), int(sql.size()),
                         keep ? SQLITE_PREPARE_PERSISTENT : 0, &st, &tail) != SQLITE_OK) {
    d->error = QStringLiteral("%1\n%2").arg(sqlite_error_text(d->db), sqlite_sql);
    sqlite3_finalize(st);
    return nullptr;
  }
  // Nothing but blanks, ';' and comments may follow: one call runs one statement.
  while (tail && *tail) {
    sqlite3_stmt* next = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(d->db, tail, -1, &next, &rest) != SQLITE_OK || next) {
      sqlite3_finalize(next);
      sqlite3_finalize(st);
      d->error = QStringLiteral("一次只能执行一条 SQL 语句：%1").arg(sqlite_sql);
      return nullptr;
    }
    if (rest == tail) break;
    tail = rest;
  }
  if (!st) {
    d->error = QStringLiteral("空的 SQL 语句。");
    return nullptr;
  }
  if (keep && it == d->statements.end()) {
    if (d->statements.size() >= kMaxStatements) d->dropStatements();
    d->statements.insert(sqlite_sql, CachedStatement{st, true, {}});
  }
  return st;
}

void ConnectionInternals::releaseStatement(const QString& sqlite_sql, sqlite3_stmt* statement,
                                           std::shared_ptr<const StatementShape> shape, bool keep) {
  if (!statement) return;
  if (!keep) {
    sqlite3_finalize(statement);
    return;
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  auto it = d->statements.find(sqlite_sql);
  if (it != d->statements.end() && it->stmt == statement) {
    it->in_use = false;
    if (shape) it->shape = std::move(shape);
    return;
  }
  sqlite3_finalize(statement);  // a second use of a text already in use, or dropped meanwhile
}

bool Connection::execute(const QString& jet_sql) {
  d->rows_affected = 0;
  if (!d->db) {
    d->error = QStringLiteral("数据库没有打开。");
    return false;
  }
  bool seen = false;
  std::vector<BoundValue> values;
  const std::shared_ptr<const Translation> tr =
      internals(*this).translation(jet_sql, {}, &seen, &values);
  if (!tr->ok) {
    d->error = tr->error.isEmpty() ? QStringLiteral("无法执行语句：%1").arg(jet_sql) : tr->error;
    return false;
  }
  return internals(*this).run(tr, values, seen);
}

bool ConnectionInternals::run(const std::shared_ptr<const Translation>& tr,
                              const std::vector<BoundValue>& values, bool seen) {
  d->rows_affected = 0;
  if (!d->db) {
    d->error = QStringLiteral("数据库没有打开。");
    return false;
  }
  if (tr->kind == Translation::Kind::Identity) return true;  // a read; nothing to run
  if (tr->statements.isEmpty()) {
    d->error = QStringLiteral("空的 SQL 语句。");
    return false;
  }
  const bool schema = is_schema_kind(tr->kind);
  // Several statements (a table rebuild) run as one: all of them or none.
  const bool multi = tr->statements.size() > 1;
  QString why;
  if (multi && !exec_plain(d->db, "SAVEPOINT gdzc_statement", &why)) {
    d->error = why;
    return false;
  }
  bool ok = true;
  for (const QString& sql : tr->statements) {
    // A text met for the first time is often a one-off (literal values): prepared, not kept.
    const bool keep = seen && !schema;
    sqlite3_stmt* st = acquireStatement(sql, nullptr, keep);
    if (!st) {
      ok = false;
      break;
    }
    // The values outlive the run: bound without a copy of their texts.
    if (!values.empty() && !bind_values(st, values, false)) {
      d->error = sqliteErrorText();
      releaseStatement(sql, st, {}, keep);
      ok = false;
      break;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
      ok = false;
      d->error = sqlite_error_text(d->db);
    } else if (tr->kind == Translation::Kind::Insert || tr->kind == Translation::Kind::Update ||
               tr->kind == Translation::Kind::Delete) {
      d->rows_affected = sqlite3_changes64(d->db);
      if (tr->kind == Translation::Kind::Insert && d->rows_affected > 0)
        d->identity = sqlite3_last_insert_rowid(d->db);
    }
    releaseStatement(sql, st, {}, keep);
    if (!ok) break;
  }
  if (multi) {
    if (ok) {
      ok = exec_plain(d->db, "RELEASE gdzc_statement", &why);
      if (!ok) d->error = why;
    }
    if (!ok) {
      exec_plain(d->db, "ROLLBACK TO gdzc_statement", nullptr);
      exec_plain(d->db, "RELEASE gdzc_statement", nullptr);
    }
  }
  if (!ok) syncTransactionState();
  if (schema) schemaChanged();
  return ok;
}

bool Connection::beginTrans() {
  d->rows_affected = 0;
  if (!d->db) {
    d->error = QStringLiteral("数据库没有打开。");
    return false;
  }
  const QByteArray sql =
      d->depth == 0 ? QByteArray("BEGIN") : "SAVEPOINT gdzc_trans_" + QByteArray::number(d->depth);
  if (!exec_plain(d->db, sql.constData(), &d->error)) return false;
  ++d->depth;
  return true;
}

bool Connection::commitTrans() {
  d->rows_affected = 0;
  internals(*this).syncTransactionState();
  if (!d->db || d->depth == 0) {
    d->error = QStringLiteral("没有活动的事务。");
    return false;
  }
  const QByteArray sql = d->depth == 1 ? QByteArray("COMMIT")
                                       : "RELEASE gdzc_trans_" + QByteArray::number(d->depth - 1);
  if (!exec_plain(d->db, sql.constData(), &d->error)) {
    internals(*this).syncTransactionState();
    return false;
  }
  --d->depth;
  return true;
}

bool Connection::rollbackTrans() {
  d->rows_affected = 0;
  internals(*this).syncTransactionState();
  if (!d->db || d->depth == 0) {
    d->error = QStringLiteral("没有活动的事务。");
    return false;
  }
  bool ok;
  if (d->depth == 1) {
    ok = exec_plain(d->db, "ROLLBACK", &d->error);
  } else {
    const QByteArray name = "gdzc_trans_" + QByteArray::number(d->depth - 1);
    ok = exec_plain(d->db, ("ROLLBACK TO " + name).constData(), &d->error) &&
         exec_plain(d->db, ("RELEASE " + name).constData(), &d->error);
  }
  internals(*this).syncTransactionState();
  if (ok && d->depth > 0) --d->depth;
  // A rolled-back CREATE or DROP changes the schema back.
  internals(*this).schemaChanged();
  return ok;
}

QStringList Connection::userTables() const {
  if (!d->db) return {};
  return d->schema.tables();
}

bool Connection::backupTo(const QString& target, QString* error) const {
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  if (!d->db) return fail(QStringLiteral("数据库没有打开。"));
  if (QFileInfo(target).absoluteFilePath() == QFileInfo(d->path).absoluteFilePath())
    return fail(QStringLiteral("备份文件不能是数据库文件本身。"));
  // A handle of its own reads the last committed state, not the work of an open transaction
  // on this connection.
  sqlite3* source = nullptr;
  sqlite3* dest = nullptr;
  const QByteArray s8 = QFile::encodeName(d->path);
  const QByteArray t8 = QFile::encodeName(target);
  QString why;
  bool ok = sqlite3_open_v2(s8.constData(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (!ok) why = sqlite_error_text(source);
  if (ok) {
    ok = sqlite3_open_v2(t8.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                         nullptr) == SQLITE_OK;
    if (!ok) why = sqlite_error_text(dest);
  }
  if (ok) {
    sqlite3_busy_timeout(source, 5000);
    sqlite3_busy_timeout(dest, 5000);
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup) {
      ok = false;
      why = sqlite_error_text(dest);
    } else {
      int rc;
      int waits = 0;
      while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (++waits > 500) break;
        QThread::msleep(10);
      }
      sqlite3_backup_finish(backup);
      ok = rc == SQLITE_DONE;
      if (!ok) why = utf8(sqlite3_errstr(rc));
    }
  }
  sqlite3_close_v2(source);
  sqlite3_close_v2(dest);  // the last handle on the copy folds its log into the file
  if (!ok) return fail(QStringLiteral("备份数据库到 %1 失败：%2").arg(target, why));
  return true;
}

}  // namespace db
