// The Jet functions (Format, the date, text and number functions) on arbitrary values, called
// as the translated statements call them.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/dialect.h"

namespace {

struct Function {
  std::string name;
  int args;  // -1: any number
};

// Owns an in-memory database with the Jet functions registered, the list of those functions, and
// one prepared statement for each pair of function index and argument count, so that repeated
// calls skip the parsing.
struct Harness {
  sqlite3* db = nullptr;
  std::vector<Function> functions;
  std::map<std::pair<size_t, int>, sqlite3_stmt*> statements;

  Harness() {
    sqlite3_open(":memory:", &db);
    QString error;
    if (!db::register_jet_functions(db, &error)) __builtin_trap();
    sqlite3_stmt* st = nullptr;
    // The underscore is escaped because LIKE would otherwise match any character there. The
    // ordering keeps function indices stable, so a saved input calls the same functions again.
    sqlite3_prepare_v2(db,
                       "SELECT DISTINCT name, narg FROM pragma_function_list "
                       "WHERE name LIKE 'jet\\_%' ESCAPE '\\' ORDER BY name, narg",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      functions.push_back(
          {reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1)});
    sqlite3_finalize(st);
    // An empty list would also make the modulo in the fuzz entry point divide by zero.
    if (functions.empty()) __builtin_trap();
  }

  sqlite3_stmt* statement(size_t fn, int argc) {
    // A reference into the map, so preparing through it fills the cache. A failed prepare leaves
    // null, which the caller skips.
    sqlite3_stmt*& st = statements[{fn, argc}];
    if (st) return st;
    std::string sql = "SELECT " + functions[fn].name + "(";
    // Three arguments, for example, give "(?,?,?)".
    for (int i = 0; i < argc; ++i) sql += i ? ",?" : "?";
    sql += ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) st = nullptr;
    return st;
  }
};

// Hands out the input from the front and never reads past its end: once exhausted it yields zeros
// and empty texts.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
  bool empty() const { return n_ == 0; }
  uint8_t byte() {
    if (!n_) return 0;
    --n_;
    return *p_++;
  }
  template <typename T>
  T scalar() {
    // Zeroed first, so a short tail is enough: with three bytes left, an eight-byte value keeps
    // five zero bytes.
    T v{};
    const size_t k = std::min(sizeof v, n_);
    std::memcpy(&v, p_, k);
    p_ += k;
    n_ -= k;
    return v;
  }
  QByteArray bytes(size_t max) {
    const size_t k = std::min(max, n_);
    QByteArray out(reinterpret_cast<const char*>(p_), qsizetype(k));
    p_ += k;
    n_ -= k;
    return out;
  }

 private:
  const uint8_t* p_;
  size_t n_;
};

// One argument: NULL, a whole number, a real, a small number or a UTF-8 text.
void bind_argument(sqlite3_stmt* st, int at, Input& in) {
  switch (in.byte() % 5) {
    case 0:
      sqlite3_bind_null(st, at);
      break;
    case 1:
      sqlite3_bind_int64(st, at, in.scalar<int64_t>());
      break;
    case 2:
      sqlite3_bind_double(st, at, in.scalar<double>());
      break;
    case 3:
      // The cast through int8_t makes negatives reachable: byte 200 becomes -56.
      sqlite3_bind_int(st, at, int(int8_t(in.byte())));
      break;
    default: {
      // One byte gives the length, at most 255, and the text is cut to what is left of the input.
      const QByteArray text = in.bytes(in.byte());
      // SQLITE_TRANSIENT makes SQLite copy the text, which is destroyed at the end of this case,
      // before the statement runs.
      sqlite3_bind_text(st, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  Input in(data, size);
  // Several calls per input, so that the fuzzer can pair a value with each function.
  for (int call = 0; call < 4 && !in.empty(); ++call) {
    const size_t fn = in.byte() % h.functions.size();
    // Functions that take any number of arguments get 0 to 4.
    const int argc = h.functions[fn].args >= 0 ? h.functions[fn].args : in.byte() % 5;
    sqlite3_stmt* st = h.statement(fn, argc);
    if (!st) continue;
    for (int i = 1; i <= argc; ++i) bind_argument(st, i, in);
    if (sqlite3_step(st) == SQLITE_ROW) {
      // An SQL error is an acceptable outcome; for a row, the result is also converted to text.
      const unsigned char* text = sqlite3_column_text(st, 0);
      (void)text;
    }
    sqlite3_reset(st);
    // A reset keeps the old bindings, so they are cleared separately before the cached statement
    // is used again.
    sqlite3_clear_bindings(st);
  }
  return 0;
}
