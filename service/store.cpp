/*
 * Opens the database, creates its tables, brings seed content, labels and accounts into it, and
 * answers label and device queries. open() has to come first, since it sets up the writer
 * connection and the path from which readers are opened later. Writes use db_ while holding mutex_
 * and run inside a transaction, so a failed update leaves nothing half done. Queries borrow a
 * reader through leaseReader(), except passwordHashOf() and the seed check, which use the writer.
 * Failures on the writing side leave their reason in lastError_.
 */
#include "service/store.h"

#include "service/seed/labels_data.h"
#include "service/seed/seed_data.h"

namespace svc {
namespace {

// Each table is created only when absent, so running this against an existing database keeps its
// rows, but a column changed here does not reach a table that already exists. The REFERENCES
// clauses are enforced only on a connection with foreign_keys switched on, as open() does for the
// writer. Client e-mails are unique regardless of ASCII letter case, so "A@x" and "a@x" collide.
constexpr const char* kSchema{R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS zone(
  id INTEGER PRIMARY KEY, title_it TEXT NOT NULL, title_en TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS estate(
  id INTEGER PRIMARY KEY, list_order INTEGER NOT NULL, name TEXT NOT NULL,
  zone_id INTEGER NOT NULL REFERENCES zone(id), locality TEXT, rating INTEGER NOT NULL CHECK(rating BETWEEN 0 AND 10),
  address TEXT NOT NULL, lat REAL NOT NULL, lng REAL NOT NULL, max_guests INTEGER NOT NULL CHECK(max_guests >= 1),
  video_path TEXT NOT NULL, agency_fee_cents INTEGER NOT NULL, deposit_percent INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS estate_text(
  estate_id INTEGER NOT NULL REFERENCES estate(id), lang INTEGER NOT NULL,
  description TEXT NOT NULL, sleeps_title TEXT NOT NULL, PRIMARY KEY(estate_id, lang));
CREATE TABLE IF NOT EXISTS estate_line(
  estate_id INTEGER NOT NULL REFERENCES estate(id), lang INTEGER NOT NULL,
  kind TEXT NOT NULL CHECK(kind IN ('sleeps', 'info')), position INTEGER NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY(estate_id, lang, kind, position));
CREATE TABLE IF NOT EXISTS photo(
  estate_id INTEGER NOT NULL REFERENCES estate(id), position INTEGER NOT NULL,
  picture INTEGER NOT NULL CHECK(picture BETWEEN 1 AND 36), PRIMARY KEY(estate_id, position));
CREATE TABLE IF NOT EXISTS amenity(
  estate_id INTEGER NOT NULL REFERENCES estate(id), position INTEGER NOT NULL,
  icon TEXT NOT NULL, title TEXT NOT NULL, PRIMARY KEY(estate_id, position));
CREATE TABLE IF NOT EXISTS season_period(
  id INTEGER PRIMARY KEY, from_md INTEGER NOT NULL, to_md INTEGER NOT NULL,
  season INTEGER NOT NULL CHECK(season BETWEEN 1 AND 3));
CREATE TABLE IF NOT EXISTS nightly_price(
  estate_id INTEGER NOT NULL REFERENCES estate(id), guests INTEGER NOT NULL,
  season INTEGER NOT NULL CHECK(season BETWEEN 1 AND 3), cents INTEGER NOT NULL,
  PRIMARY KEY(estate_id, guests, season));
CREATE TABLE IF NOT EXISTS special_offer(
  estate_id INTEGER NOT NULL REFERENCES estate(id), position INTEGER NOT NULL,
  from_md INTEGER NOT NULL, to_md INTEGER NOT NULL, percent INTEGER NOT NULL, PRIMARY KEY(estate_id, position));
CREATE TABLE IF NOT EXISTS long_stay_discount(
  estate_id INTEGER NOT NULL REFERENCES estate(id), min_nights INTEGER NOT NULL, percent INTEGER NOT NULL,
  PRIMARY KEY(estate_id, min_nights));
CREATE TABLE IF NOT EXISTS guestbook_entry(
  estate_id INTEGER NOT NULL REFERENCES estate(id), position INTEGER NOT NULL, heading TEXT NOT NULL,
  guest_name TEXT NOT NULL, note TEXT NOT NULL, entry_date TEXT NOT NULL, body TEXT NOT NULL,
  PRIMARY KEY(estate_id, position));
CREATE TABLE IF NOT EXISTS label(id TEXT NOT NULL, lang INTEGER NOT NULL, text TEXT NOT NULL, PRIMARY KEY(id, lang));
CREATE TABLE IF NOT EXISTS css_device(
  position INTEGER PRIMARY KEY, model TEXT NOT NULL, platform_name TEXT, platform_version TEXT);
CREATE TABLE IF NOT EXISTS css_override(
  device_position INTEGER NOT NULL REFERENCES css_device(position), position INTEGER NOT NULL,
  type TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(device_position, position));
CREATE TABLE IF NOT EXISTS client(
  id INTEGER PRIMARY KEY, login TEXT NOT NULL UNIQUE, email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  name_full TEXT NOT NULL, country TEXT NOT NULL, phone TEXT NOT NULL, password_hash TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS reservation(
  id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE, estate_id INTEGER NOT NULL REFERENCES estate(id),
  check_in TEXT NOT NULL, check_out TEXT NOT NULL, adults INTEGER NOT NULL, children_over INTEGER NOT NULL,
  children_under INTEGER NOT NULL, client_id INTEGER REFERENCES client(id), name_full TEXT NOT NULL,
  email TEXT NOT NULL, country TEXT NOT NULL, phone TEXT NOT NULL, lang INTEGER NOT NULL,
  total_cents INTEGER NOT NULL, deposit_cents INTEGER NOT NULL,
  source TEXT NOT NULL CHECK(source IN ('seed', 'app')), created_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS reservation_dates ON reservation(estate_id, check_in, check_out);
CREATE TABLE IF NOT EXISTS contact_request(
  id INTEGER PRIMARY KEY, created_at TEXT NOT NULL, lang INTEGER NOT NULL, estate_id INTEGER NOT NULL,
  preflist TEXT NOT NULL, check_in TEXT NOT NULL, check_out TEXT NOT NULL, adults INTEGER NOT NULL,
  children_over INTEGER NOT NULL, children_under INTEGER NOT NULL, country TEXT NOT NULL, email TEXT NOT NULL,
  name_full TEXT NOT NULL, phone TEXT NOT NULL, call_back INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS outbox(
  id INTEGER PRIMARY KEY, created_at TEXT NOT NULL, recipient TEXT NOT NULL, subject TEXT NOT NULL,
  body TEXT NOT NULL, kind TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS password_reset(
  token_hash TEXT PRIMARY KEY, client_id INTEGER NOT NULL REFERENCES client(id), expires_at TEXT NOT NULL,
  used INTEGER NOT NULL DEFAULT 0);
)sql"};

} // namespace

bool Store::openReader(Reader& reader) {
    if (!reader.open) {
        reader.open = reader.db.open(path_) && reader.db.execute("PRAGMA query_only=1");
    }
    return reader.open;
}

// The first free reader; when all are busy, one in turn (waiting for it); when none can open,
// the writer's connection.
Store::ReadLease Store::leaseReader() {
    // Scanning from the front opens connections only as needed: the second is opened once the
    // first is found busy or cannot be opened. try_to_lock keeps a busy reader from holding up the
    // search.
    for (auto& reader : readers_) {
        std::unique_lock lock{reader.mutex, std::try_to_lock};
        if (lock.owns_lock() && openReader(reader)) {
            return {std::move(lock), reader.db};
        }
    }
    // The counter spreads waiting callers over the readers: with 16 of them, a count of 17 picks
    // index 1. It is atomic because callers arrive here without a common lock.
    Reader& reader{readers_[nextReader_++ % readers_.size()]};
    std::unique_lock lock{reader.mutex};
    if (openReader(reader)) {
        return {std::move(lock), reader.db};
    }
    // The lease then holds mutex_ itself, so writers wait until it ends. A caller must therefore
    // not already hold mutex_ when leasing, as std::mutex cannot be locked twice by one thread.
    return {std::unique_lock{mutex_}, db_};
}

// Expects mutex_ to be held, as it reads db_ and writes lastError_. It returns false so that
// callers can report and leave in one statement.
bool Store::fail(const std::string& what) {
    lastError_ = what + ": " + db_.lastError();
    return false;
}

bool Store::open(const std::string& path) {
    std::scoped_lock lock{mutex_};
    path_ = path;
    if (!db_.open(path)) {
        return fail("cannot open " + path);
    }
    // WAL keeps readers and the writer apart; FULL makes a committed booking survive a power cut.
    if (!db_.execute("PRAGMA journal_mode=WAL") || !db_.execute("PRAGMA synchronous=FULL") ||
        !db_.execute("PRAGMA foreign_keys=ON")) {
        return fail("cannot configure " + path);
    }
    return createSchema();
}

bool Store::createSchema() {
    sql::Transaction transaction{db_};
    // SQLite runs the script statement by statement and stops at the first error; the transaction
    // then discards the tables created before it.
    if (!transaction.active() || !db_.execute(kSchema)) {
        return fail("cannot create the tables");
    }
    return transaction.commit() || fail("cannot create the tables");
}

// The presence of the marker row decides, not its value. mutex_ stays locked from the check
// through writeSeed(), so two callers on this store cannot both find the marker missing.
bool Store::seedIfEmpty(const seed::SeedData& data) {
    std::scoped_lock lock{mutex_};
    sql::Statement seeded{db_, "SELECT value FROM meta WHERE key = 'seeded'"};
    const sql::StepResult state{seeded.step()};
    if (state == sql::StepResult::Row) {
        return true;
    }
    if (state == sql::StepResult::Error) {
        return fail("cannot read the seed marker");
    }
    return writeSeed(data);
}

// Inserts or updates the given labels, all or none. Rows whose id is no longer in the list are
// left in the table.
bool Store::syncLabels(const std::vector<LabelSeed>& labels) {
    std::scoped_lock lock{mutex_};
    sql::Transaction transaction{db_};
    if (!transaction.active()) {
        return fail("cannot start the label update");
    }
    for (const auto& label : labels) {
        for (std::size_t i = 0; i < label.texts.size(); ++i) {
            // A missing translation is stored as empty text, since the column refuses NULL and a
            // string_view cannot be made from a null pointer.
            const char* text{label.texts[i] != nullptr ? label.texts[i] : ""};
            sql::Statement upsert{db_, "INSERT INTO label(id, lang, text) VALUES(?, ?, ?) "
                                       "ON CONFLICT(id, lang) DO UPDATE SET text = excluded.text"};
            // Languages count from 1 while the array counts from 0, so texts[0] is stored as lang
            // 1.
            if (!upsert.bind(1, label.id).bind(2, static_cast<int>(i) + 1).bind(3, text).run()) {
                // The message is built while the transaction is still open; leaving the function
                // then rolls back the labels already written by this call.
                return fail("cannot store label " + std::string{label.id});
            }
        }
    }
    return transaction.commit() || fail("cannot store the labels");
}

// An unknown login and a failed query both give nullopt.
std::optional<std::string> Store::passwordHashOf(const std::string& login) {
    std::scoped_lock lock{mutex_};
    sql::Statement query{db_, "SELECT password_hash FROM client WHERE login = ?"};
    query.bind(1, login);
    if (query.step() != sql::StepResult::Row) {
        return std::nullopt;
    }
    return query.text(0);
}

// Accounts are matched by login, and an existing row keeps its id, so reservations that point to
// it stay valid. The stored password hash is replaced too, so a caller that wants to keep the
// current one must pass it in. An e-mail already held by another login is not covered by the
// conflict clause: it fails the upsert and undoes the whole update.
bool Store::syncAccounts(const std::vector<AccountSeed>& accounts) {
    std::scoped_lock lock{mutex_};
    sql::Transaction transaction{db_};
    if (!transaction.active()) {
        return fail("cannot start the account update");
    }
    for (const auto& account : accounts) {
        sql::Statement upsert{db_,
                              "INSERT INTO client(login, email, name_full, country, phone, password_hash) "
                              "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(login) DO UPDATE SET "
                              "email = excluded.email, name_full = excluded.name_full, "
                              "country = excluded.country, phone = excluded.phone, "
                              "password_hash = excluded.password_hash"};
        upsert.bind(1, account.login)
            .bind(2, account.email)
            .bind(3, account.nameFull)
            .bind(4, account.country)
            .bind(5, account.phone)
            .bind(6, account.passwordHash);
        if (!upsert.run()) {
            return fail("cannot store account " + account.login);
        }
    }
    return transaction.commit() || fail("cannot store the accounts");
}

std::vector<LabelRecord> Store::labels(int lang, const std::vector<std::string>& ids) {
    // Declared before the statement so that it is destroyed after it: the statement is finalized
    // before another thread can get this connection.
    const ReadLease reader{leaseReader()};
    std::vector<LabelRecord> out{};
    sql::Statement query{reader.db(), "SELECT text FROM label WHERE id = ? AND lang = ?"};
    for (const auto& id : ids) {
        // SQLite refuses new values on a statement that has been stepped and not reset, so each id
        // starts with a reset. Results follow the order of ids; an id without a text in this
        // language is left out, and a repeated id is answered twice.
        query.reset();
        query.bind(1, id).bind(2, lang);
        if (query.step() == sql::StepResult::Row) {
            out.push_back({id, query.text(0)});
        }
    }
    return out;
}

std::vector<CssDeviceRecord> Store::cssDevices() {
    const ReadLease reader{leaseReader()};
    std::vector<CssDeviceRecord> out{};
    sql::Statement devices{reader.db(),
                           "SELECT position, model, platform_name, platform_version FROM css_device "
                           "ORDER BY position"};
    while (devices.step() == sql::StepResult::Row) {
        CssDeviceRecord device{};
        device.model = devices.text(1);
        // text() would turn NULL into an empty string; the check leaves the optional unset
        // instead, so callers can tell the two apart.
        if (!devices.isNull(2)) {
            device.platformName = devices.text(2);
        }
        if (!devices.isNull(3)) {
            device.platformVersion = devices.text(3);
        }
        // Runs on the same leased connection while the outer query is still on its row, which
        // SQLite allows. A device without overrides keeps an empty list and is still returned.
        sql::Statement overrides{reader.db(),
                                 "SELECT type, value FROM css_override WHERE device_position = ? "
                                 "ORDER BY position"};
        overrides.bind(1, devices.integer(0));
        while (overrides.step() == sql::StepResult::Row) {
            device.overrides.emplace_back(overrides.text(0), overrides.text(1));
        }
        out.push_back(std::move(device));
    }
    return out;
}

} // namespace svc
