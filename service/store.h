#pragma once

#include "service/civil_date.h"
#include "service/sqlite_db.h"
#include "service/stay_quote.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace svc {

namespace seed {
struct SeedData;
}

struct LabelSeed;

// What the store keeps about a demo account: the password only as a salted slow hash.
struct AccountSeed {
    std::string login{};
    std::string nameFull{};
    std::string email{};
    std::string country{};
    std::string phone{};
    std::string passwordHash{};
};

struct EstateSummary {
    int id{0};
    int listOrder{0};
    std::string name{};
    int rating{0};
    std::string address{};
    std::string zoneName{};
    int zoneId{0};
    int firstPicture{0}; // 0: the estate has no photo
};

struct EstateRecord {
    int id{0};
    std::string name{};
    int rating{0};
    std::string address{};
    int maxGuests{0};
    std::string zoneName{};
    std::string description{};
    double lat{0};
    double lng{0};
    std::string videoPath{};
    bool hasGuestbook{false};
};

struct AmenityRecord {
    std::string icon{};
    std::string title{};
};

struct EstateLines {
    std::string sleepsTitle{};
    std::vector<std::string> sleeps{};
    std::vector<std::string> extraInfo{};
};

struct GuestbookRecord {
    std::string heading{};
    std::string guestName{};
    std::string note{};
    std::string date{};
    std::string text{};
};

struct LabelRecord {
    std::string id{};
    std::string text{};
};

struct CssDeviceRecord {
    std::string model{};
    std::optional<std::string> platformName{};
    std::optional<std::string> platformVersion{};
    std::vector<std::pair<std::string, std::string>> overrides{};
};

struct ClientRecord {
    int id{0};
    std::string login{};
    std::string email{};
    std::string nameFull{};
    std::string country{};
    std::string phone{};
    std::string passwordHash{};
};

struct ReservationRequest {
    std::string code{}; // the reservation's public reference, random
    int estateId{0};
    Stay stay{};
    int childrenOver{0};
    int childrenUnder{0};
    int lang{2};
    std::optional<int> clientId{};
    std::string nameFull{};
    std::string email{};
    std::string country{};
    std::string phone{};
};

enum class ReservationOutcome { Created, NotAvailable, EmailOfClient, StorageError };

struct ReservationResult {
    ReservationOutcome outcome{ReservationOutcome::StorageError};
    std::string code{};
};

struct ReservationRecord {
    std::string code{};
    int estateId{0};
    std::string estateName{};
    CivilDate checkIn{};
    CivilDate checkOut{};
    int guests{0};
    std::string nameFull{};
    std::string email{};
    long totalCents{0};
    long depositCents{0};
    std::string createdAt{};
};

struct ContactRecord {
    int lang{2};
    int estateId{0};
    std::string preflist{};
    CivilDate checkIn{};
    CivilDate checkOut{};
    int adults{0};
    int childrenOver{0};
    int childrenUnder{0};
    std::string country{};
    std::string email{};
    std::string nameFull{};
    std::string phone{};
    bool callBack{false};
};

struct OutboxMessage {
    std::string recipient{};
    std::string subject{};
    std::string body{};
    std::string kind{};
};

// The one owner of the database. Writes go through one connection under a mutex; reads through
// a few read-only connections of their own (opened when first needed), so pages answered on
// several workers read at once. In WAL mode a read sees every write committed before it.
// SQL texts are literals, values are bound.
class Store {
public:
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool open(const std::string& path);
    const std::string& lastError() const { return lastError_; }

    // Writes the demo content once, in one transaction, when the database has none yet.
    bool seedIfEmpty(const seed::SeedData& data);
    // Label texts and demo accounts come from the program's settings and are brought up to date
    // at every start.
    bool syncLabels(const std::vector<LabelSeed>& labels);
    bool syncAccounts(const std::vector<AccountSeed>& accounts);
    std::optional<std::string> passwordHashOf(const std::string& login);

    std::vector<LabelRecord> labels(int lang, const std::vector<std::string>& ids);
    std::vector<CssDeviceRecord> cssDevices();

    std::vector<EstateSummary> estateSummaries(int lang);
    std::optional<EstateRecord> estate(int id, int lang);
    bool estateExists(int id);
    bool zoneExists(int id);
    std::vector<int> pictures(int estateId);
    std::vector<AmenityRecord> amenities(int estateId);
    EstateLines lines(int estateId, int lang);
    std::optional<EstatePricing> pricing(int estateId);
    // Every estate's pricing, by id.
    std::map<int, EstatePricing> pricings(std::optional<int> estateId = std::nullopt);
    std::vector<SeasonPeriod> seasonCalendar();
    std::vector<GuestbookRecord> guestbook(int estateId);
    // Estates with a reservation that overlaps [checkIn, checkOut): the day of departure is free.
    std::set<int> estatesTakenDuring(const CivilDate& checkIn, const CivilDate& checkOut);

    std::optional<ClientRecord> clientByLogin(const std::string& loginOrEmail);
    std::optional<ClientRecord> clientById(int id);
    std::optional<ClientRecord> clientByEmail(const std::string& email);

    // Checks the e-mail rule and the dates again inside the transaction, so two requests for the
    // same days cannot both succeed.
    ReservationResult createReservation(const ReservationRequest& request, const Quote& quote,
                                        const OutboxMessage& confirmation);
    std::optional<ReservationRecord> reservationByCode(const std::string& code);

    bool storeContact(const ContactRecord& contact);

    bool queuePasswordReset(int clientId, const std::string& tokenHash, const std::string& expiresAt,
                            const OutboxMessage& message);
    // Sets the new hash when the token is known, unused and not expired; the token is then spent.
    bool resetPassword(const std::string& tokenHash, const std::string& newPasswordHash,
                       const std::string& now);

private:
    static constexpr std::size_t kReaders{16};

    struct Reader {
        std::mutex mutex{};
        sql::Database db{};
        bool open{false};
    };

    // A read connection, held while the lease lives.
    class ReadLease {
    public:
        ReadLease(std::unique_lock<std::mutex> lock, sql::Database& db) : lock_{std::move(lock)}, db_{&db} {}
        sql::Database& db() const { return *db_; }

    private:
        std::unique_lock<std::mutex> lock_;
        sql::Database* db_;
    };

    bool createSchema();
    bool writeSeed(const seed::SeedData& data);
    bool fail(const std::string& what);
    bool openReader(Reader& reader);
    ReadLease leaseReader();

    std::mutex mutex_{};
    sql::Database db_{};
    std::string lastError_{};
    std::string path_{};
    std::array<Reader, kReaders> readers_{};
    std::atomic<std::size_t> nextReader_{0};
};

} // namespace svc
