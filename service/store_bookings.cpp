/*
 * Looks up clients and reservations, and stores reservations, contact requests and password
 * resets. Lookups borrow a connection through a read lease, while the writes hold mutex_ and work
 * on db_, so they take turns. A write that touches more than one table runs in a transaction, and
 * its outbox message is committed together with the row it belongs to. Writes that cannot be
 * stored go through fail, while a refused booking comes back as an outcome the caller can tell
 * apart.
 */
#include "service/store.h"

namespace svc {
namespace {

// readClient reads these columns by index, so the order here and the indexes there have to change
// together. The trailing space matters too, because callers append their WHERE clause directly.
constexpr const char* kClientColumns{
    "SELECT id, login, email, name_full, country, phone, password_hash FROM client "};

// Expects a query built on kClientColumns with its parameters already bound. It steps once and
// takes the first row; any step result other than a row gives nullopt.
std::optional<ClientRecord> readClient(sql::Statement& query) {
    if (query.step() != sql::StepResult::Row) {
        return std::nullopt;
    }
    ClientRecord client{};
    client.id = static_cast<int>(query.integer(0));
    client.login = query.text(1);
    client.email = query.text(2);
    client.nameFull = query.text(3);
    client.country = query.text(4);
    client.phone = query.text(5);
    client.passwordHash = query.text(6);
    return client;
}

// Opens no transaction and takes no lock of its own: both callers already hold mutex_ and have a
// transaction open, which is what ties the message to their own insert.
bool insertOutbox(sql::Database& db, const OutboxMessage& message) {
    sql::Statement insert{
        db, "INSERT INTO outbox(created_at, recipient, subject, body, kind) VALUES(?, ?, ?, ?, ?)"};
    insert.bind(1, utcTimestamp()).bind(2, message.recipient).bind(3, message.subject).bind(4, message.body);
    return insert.bind(5, message.kind).run();
}

} // namespace

// The one value is bound twice, so a user may type either name. COLLATE NOCASE belongs to the
// email comparison alone; the login comparison keeps the collation of its column.
std::optional<ClientRecord> Store::clientByLogin(const std::string& loginOrEmail) {
    const ReadLease reader{leaseReader()};
    // The joined text needs a name of its own, because c_str() points into it and the string has
    // to outlive the call that receives the pointer.
    const std::string sqlText{std::string{kClientColumns} + "WHERE login = ? OR email = ? COLLATE NOCASE"};
    sql::Statement query{reader.db(), sqlText.c_str()};
    query.bind(1, loginOrEmail).bind(2, loginOrEmail);
    return readClient(query);
}

std::optional<ClientRecord> Store::clientById(int id) {
    const ReadLease reader{leaseReader()};
    const std::string sqlText{std::string{kClientColumns} + "WHERE id = ?"};
    sql::Statement query{reader.db(), sqlText.c_str()};
    query.bind(1, id);
    return readClient(query);
}

std::optional<ClientRecord> Store::clientByEmail(const std::string& email) {
    const ReadLease reader{leaseReader()};
    const std::string sqlText{std::string{kClientColumns} + "WHERE email = ? COLLATE NOCASE"};
    sql::Statement query{reader.db(), sqlText.c_str()};
    query.bind(1, email);
    return readClient(query);
}

// Checks and insert share one lock and one transaction. The possible results are EmailOfClient,
// NotAvailable, Created with the code, or a default-constructed result after a storage failure.
ReservationResult Store::createReservation(const ReservationRequest& request, const Quote& quote,
                                           const OutboxMessage& confirmation) {
    // Taken before the availability check and held until return. If it covered the insert alone,
    // two requests could both find the dates free and both be stored.
    std::scoped_lock lock{mutex_};
    sql::Transaction transaction{db_};
    if (!transaction.active()) {
        fail("cannot start the reservation");
        return {};
    }
    // A booking made without a client id may not use an email that belongs to a registered client.
    // Requests that carry a client id skip this test.
    if (!request.clientId) {
        sql::Statement client{db_, "SELECT 1 FROM client WHERE email = ? COLLATE NOCASE"};
        client.bind(1, request.email);
        if (client.step() == sql::StepResult::Row) {
            return {ReservationOutcome::EmailOfClient, {}};
        }
    }
    // Two stays overlap when each starts before the other ends, so the later date is bound first.
    // For a request from the 10th to the 15th, a stored stay from the 14th to the 16th clashes,
    // but one starting on the 15th does not, since arrival on a departure day is allowed. The
    // comparison relies on isoDate strings sorting in date order.
    sql::Statement overlap{
        db_, "SELECT 1 FROM reservation WHERE estate_id = ? AND check_in < ? AND check_out > ?"};
    overlap.bind(1, request.estateId)
        .bind(2, isoDate(request.stay.checkOut))
        .bind(3, isoDate(request.stay.checkIn));
    const sql::StepResult taken{overlap.step()};
    // An error is kept apart from "no row": a check that failed must not pass for free dates.
    if (taken == sql::StepResult::Error) {
        fail("cannot check the dates");
        return {};
    }
    if (taken == sql::StepResult::Row) {
        return {ReservationOutcome::NotAvailable, {}};
    }
    // Source is the literal 'app', the value reservationByCode filters on, so the seventeen
    // columns take sixteen parameters and created_at is number 16.
    sql::Statement insert{
        db_, "INSERT INTO reservation(code, estate_id, check_in, check_out, adults, children_over, "
             "children_under, client_id, name_full, email, country, phone, lang, total_cents, "
             "deposit_cents, source, created_at) "
             "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'app', ?)"};
    insert.bind(1, request.code).bind(2, request.estateId).bind(3, isoDate(request.stay.checkIn));
    insert.bind(4, isoDate(request.stay.checkOut)).bind(5, request.stay.guests).bind(6, request.childrenOver);
    insert.bind(7, request.childrenUnder);
    // A NULL client_id marks a booking made without an account.
    if (request.clientId) {
        insert.bind(8, *request.clientId);
    } else {
        insert.bindNull(8);
    }
    insert.bind(9, request.nameFull)
        .bind(10, request.email)
        .bind(11, request.country)
        .bind(12, request.phone);
    insert.bind(13, request.lang).bind(14, quote.totalPrice).bind(15, quote.deposit).bind(16, utcTimestamp());
    // The order counts: reservation, then message, then commit, stopping at the first that fails.
    // Created is returned only after the commit has succeeded.
    if (!insert.run() || !insertOutbox(db_, confirmation) || !transaction.commit()) {
        fail("cannot store the reservation");
        return {};
    }
    return {ReservationOutcome::Created, request.code};
}

// Finds reservations made through createReservation only. Seeded rows have source 'seed', so a
// code such as SEED1 gives nullopt even though the row exists.
std::optional<ReservationRecord> Store::reservationByCode(const std::string& code) {
    const ReadLease reader{leaseReader()};
    sql::Statement query{
        reader.db(), "SELECT r.code, r.estate_id, e.name, r.check_in, r.check_out, "
                     "r.adults + r.children_over + r.children_under, r.name_full, r.email, r.total_cents, "
                     "r.deposit_cents, r.created_at FROM reservation r JOIN estate e ON e.id = r.estate_id "
                     "WHERE r.code = ? AND r.source = 'app'"};
    query.bind(1, code);
    if (query.step() != sql::StepResult::Row) {
        return std::nullopt;
    }
    // Both dates are parsed before the record is filled, because they are dereferenced below; one
    // unreadable date makes the whole lookup return nullopt.
    const auto checkIn = parseIsoDate(query.text(3));
    const auto checkOut = parseIsoDate(query.text(4));
    if (!checkIn || !checkOut) {
        return std::nullopt;
    }
    ReservationRecord record{};
    record.code = query.text(0);
    record.estateId = static_cast<int>(query.integer(1));
    record.estateName = query.text(2);
    record.checkIn = *checkIn;
    record.checkOut = *checkOut;
    record.guests = static_cast<int>(query.integer(5));
    record.nameFull = query.text(6);
    record.email = query.text(7);
    record.totalCents = static_cast<long>(query.integer(8));
    record.depositCents = static_cast<long>(query.integer(9));
    record.createdAt = query.text(10);
    return record;
}

// A single insert is atomic by itself, so the lock is enough and no transaction is opened.
bool Store::storeContact(const ContactRecord& contact) {
    std::scoped_lock lock{mutex_};
    sql::Statement insert{
        db_, "INSERT INTO contact_request(created_at, lang, estate_id, preflist, check_in, "
             "check_out, adults, children_over, children_under, country, email, name_full, phone, "
             "call_back) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
    insert.bind(1, utcTimestamp()).bind(2, contact.lang).bind(3, contact.estateId).bind(4, contact.preflist);
    insert.bind(5, isoDate(contact.checkIn)).bind(6, isoDate(contact.checkOut)).bind(7, contact.adults);
    insert.bind(8, contact.childrenOver).bind(9, contact.childrenUnder).bind(10, contact.country);
    insert.bind(11, contact.email).bind(12, contact.nameFull).bind(13, contact.phone);
    insert.bind(14, contact.callBack ? 1 : 0);
    return insert.run() || fail("cannot store the contact request");
}

// Stores the token's hash and queues the message in one transaction, so no message is committed
// for a token that was not stored. The insert leaves the used column to its default, and
// resetPassword accepts only rows where it is 0.
bool Store::queuePasswordReset(int clientId, const std::string& tokenHash, const std::string& expiresAt,
                               const OutboxMessage& message) {
    std::scoped_lock lock{mutex_};
    sql::Transaction transaction{db_};
    if (!transaction.active()) {
        return fail("cannot start the password reset");
    }
    sql::Statement insert{db_,
                          "INSERT INTO password_reset(token_hash, client_id, expires_at) VALUES(?, ?, ?)"};
    insert.bind(1, tokenHash).bind(2, clientId).bind(3, expiresAt);
    if (!insert.run() || !insertOutbox(db_, message)) {
        return fail("cannot queue the password reset");
    }
    return transaction.commit() || fail("cannot queue the password reset");
}

// Returns plain false when no usable token row is found, without calling fail; database trouble in
// the later steps does go through fail.
bool Store::resetPassword(const std::string& tokenHash, const std::string& newPasswordHash,
                          const std::string& now) {
    std::scoped_lock lock{mutex_};
    sql::Transaction transaction{db_};
    if (!transaction.active()) {
        return fail("cannot start the password change");
    }
    // The expiry test is strict, so a token that expires exactly at now is refused. Both values
    // are compared as stored, so now must have the same format as the expiresAt given to
    // queuePasswordReset.
    sql::Statement token{db_, "SELECT client_id FROM password_reset WHERE token_hash = ? AND used = 0 "
                              "AND expires_at > ?"};
    token.bind(1, tokenHash).bind(2, now);
    if (token.step() != sql::StepResult::Row) {
        return false;
    }
    const std::int64_t clientId{token.integer(0)};
    // Spending the token and changing the password belong together. Committed separately, a
    // failure between them could leave a token that still works after use, or a spent one with the
    // old password in place.
    sql::Statement spend{db_, "UPDATE password_reset SET used = 1 WHERE token_hash = ?"};
    sql::Statement update{db_, "UPDATE client SET password_hash = ? WHERE id = ?"};
    if (!spend.bind(1, tokenHash).run() || !update.bind(1, newPasswordHash).bind(2, clientId).run()) {
        return fail("cannot change the password");
    }
    return transaction.commit() || fail("cannot change the password");
}

} // namespace svc
