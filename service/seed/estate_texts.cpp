/*
 * Builds the English and Italian texts of an estate from its attributes: a three-sentence
 * description, the sleeping arrangements and practical notes, plus a shared pool of guest reviews.
 * The description joins a sentence for the kind of estate, one for its zone and a closing one
 * picked by a variant number. The bed lines are worked out from the guest count instead of being
 * stored. Apart from the pool, which is built once and then only read, no state is kept, so equal
 * arguments give equal texts.
 */
#include "service/seed/estate_texts.h"

#include <algorithm>
#include <string>

namespace svc::seed {
namespace {

// Ids without a case of their own, such as 19 in the estate table, fall to the default sentence,
// so a new zone gets a general text until a case is added. Each pair is filled by position,
// English first and Italian second; swapping the two would still compile.
LocalText zoneSentence(int zoneId) {
    switch (zoneId) {
    case 6:
        return {"A few steps from the Trevi Fountain, among narrow lanes full of gelato shops and small "
                "churches.",
                "A pochi passi dalla Fontana di Trevi, tra vicoli pieni di gelaterie e piccole chiese."};
    case 2:
        return {"Piazza Navona is around the corner, with its fountains, painters and evening crowds.",
                "Piazza Navona è dietro l'angolo, con le sue fontane, i pittori e il passeggio serale."};
    case 5:
        return {"The Spanish Steps and the elegant shopping streets are a short walk away.",
                "La scalinata di Trinità dei Monti e le vie dello shopping sono a pochi minuti a piedi."};
    case 1:
        return {"Close to the great basilica and its colonnade, in a quiet residential street.",
                "Vicino alla grande basilica e al colonnato, in una via residenziale tranquilla."};
    case 4:
        return {"The Colosseum rises at the end of the street; the Forum and the Palatine are within reach.",
                "Il Colosseo si vede in fondo alla via; Fori e Palatino sono raggiungibili a piedi."};
    case 3:
        return {"In the heart of Trastevere: cobbled lanes, trattorias and lively squares at night.",
                "Nel cuore di Trastevere: vicoli acciottolati, trattorie e piazze animate la sera."};
    case 17:
        return {"In leafy Parioli, near the large parks, quiet and green yet well connected.",
                "Ai Parioli, vicino ai grandi parchi: zona verde e tranquilla ma ben collegata."};
    case 18:
        return {"Near the main railway station: ideal for day trips and for the airport trains.",
                "Vicino alla stazione centrale: ideale per le gite fuori porta e i treni per l'aeroporto."};
    case 16:
        return {"Above the morning market of Campo de'Fiori, among wine bars and old workshops.",
                "Sopra il mercato mattutino di Campo de'Fiori, tra enoteche e antiche botteghe."};
    case 9:
        return {"Between the Colosseum and the great basilica on the Esquiline, in the Monti quarter.",
                "Tra il Colosseo e la grande basilica dell'Esquilino, nel rione Monti."};
    default:
        return {"Away from the busiest streets, in a neighbourhood where Romans live and shop.",
                "Lontano dalle strade più affollate, in un quartiere dove vivono e fanno la spesa i romani."};
    }
}

LocalText kindSentence(EstateKind kind) {
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when EstateKind grows.
    switch (kind) {
    case EstateKind::Studio:
        return {"A bright studio with a kitchenette and a compact modern bathroom.",
                "Un monolocale luminoso con angolo cottura e un bagno moderno."};
    case EstateKind::Apartment:
        return {"A comfortable apartment with a living room, a full kitchen and restored wooden beams.",
                "Un appartamento confortevole con soggiorno, cucina completa e travi in legno restaurate."};
    case EstateKind::Attic:
        return {"An attic with a private terrace overlooking the domes and rooftops.",
                "Un attico con terrazza privata affacciata su cupole e tetti."};
    case EstateKind::Loft:
        return {"A loft on two levels, with high ceilings and a sleeping gallery.",
                "Un loft su due livelli, con soffitti alti e un soppalco per la notte."};
    case EstateKind::House:
        return {"A small independent house with a courtyard garden.",
                "Una piccola casa indipendente con giardino in cortile."};
    }
    // Reached only with a value outside the enumerators. The empty text would make the composed
    // description start with the space that join adds.
    return {};
}

LocalText closingSentence(int variant) {
    // The remainder cycles through three endings: variant 4 gives 1, the sentence on buses and the
    // metro. The default takes remainder 2, and also the negative remainders a negative variant
    // can give.
    switch (variant % 3) {
    case 0:
        return {"Fresh linen and towels are included; the host welcomes you in person.",
                "Biancheria e asciugamani inclusi; il padrone di casa vi accoglie di persona."};
    case 1:
        return {"Buses and the metro stop nearby, and the bakery opens at seven.",
                "Autobus e metropolitana sono vicini, e il forno apre alle sette."};
    default:
        return {"Ideal for couples and families who want to live Rome like locals.",
                "Ideale per coppie e famiglie che vogliono vivere Roma come i romani."};
    }
}

// The single spaces between sentences are added here, so the parts must not begin or end with one.
LocalText join(const LocalText& a, const LocalText& b, const LocalText& c) {
    return {a.en + " " + b.en + " " + c.en, a.it + " " + b.it + " " + c.it};
}

} // namespace

// Example: a Studio in zone 2 with variant 6 gives the studio sentence, the Piazza Navona one and,
// as 6 % 3 is 0, the one about linen and towels.
LocalText composeDescription(EstateKind kind, int zoneId, int variant) {
    return join(kindSentence(kind), zoneSentence(zoneId), closingSentence(variant));
}

// The Italian wording is plural, which fits the estate table, where the smallest guest count is 2.
LocalText sleepsTitle(int maxGuests) {
    const std::string count{std::to_string(maxGuests)};
    return {"Sleeps up to " + count, "Fino a " + count + " ospiti"};
}

// Hands out beds until every guest has a place: double beds first, then at most one sofa bed, then
// single beds. Eight guests in a house give 8 / 3 = 2 bedrooms, leaving 4; the sofa bed takes 2
// and two single beds take the rest.
std::vector<LocalText> sleepsLines(int maxGuests, EstateKind kind) {
    std::vector<LocalText> lines{};
    // Guests still without a bed. It can drop below zero, because a double bed counts for two even
    // when maxGuests is 1.
    int left{maxGuests};
    if (kind == EstateKind::Studio) {
        lines.push_back({"1 double bed in the main room", "1 letto matrimoniale nella stanza principale"});
        left -= 2;
    } else {
        // One bedroom per three guests, rounded down, but at least one: without the max, two
        // guests would get a line saying 0 bedrooms. Five guests get one bedroom, a sofa bed and a
        // single bed.
        const int bedrooms{std::max(1, maxGuests / 3)};
        lines.push_back(
            {std::to_string(bedrooms) + (bedrooms == 1 ? " double bedroom" : " double bedrooms"),
             std::to_string(bedrooms) + (bedrooms == 1 ? " camera matrimoniale" : " camere matrimoniali")});
        left -= bedrooms * 2;
    }
    // A plain if, not a loop, keeps it to one sofa bed however many guests remain.
    if (left >= 2) {
        lines.push_back({"1 sofa bed in the living room", "1 divano letto in soggiorno"});
        left -= 2;
    }
    // Each single bed is a line of its own, not a count. The test must stay "> 0": with "!= 0" a
    // negative remainder would keep counting down.
    while (left > 0) {
        lines.push_back({"1 single bed", "1 letto singolo"});
        --left;
    }
    return lines;
}

std::vector<LocalText> extraInfoLines(int floor, bool lift, int variant) {
    std::vector<LocalText> lines{};
    const std::string level{std::to_string(floor)};
    // On the ground floor the lift flag is ignored, since neither lift text applies there.
    if (floor == 0) {
        lines.push_back({"Ground floor", "Piano terra"});
    } else if (lift) {
        lines.push_back({"Floor " + level + ", with lift", "Piano " + level + ", con ascensore"});
    } else {
        lines.push_back({"Floor " + level + ", no lift", "Piano " + level + ", senza ascensore"});
    }
    lines.push_back({"Check-in 15:00 - 20:00", "Arrivo 15:00 - 20:00"});
    lines.push_back({"Check-out by 10:30", "Partenza entro le 10:30"});
    // The two optional lines depend on separate remainders, so they combine: variant 1 gets
    // neither, 2 only the late arrival, 3 only the city tax, and 6 both, five lines in all.
    if (variant % 2 == 0) {
        lines.push_back({"Late arrival (after 20:00): 20 €", "Arrivo tardivo (dopo le 20:00): 20 €"});
    }
    if (variant % 3 == 0) {
        lines.push_back({"City tax paid on arrival", "Tassa di soggiorno da pagare all'arrivo"});
    }
    return lines;
}

const std::vector<GuestbookSeed>& guestbookPool() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The guestbook selection steps through the pool by 7 and relies on its size of 12 to avoid
    // repeats; a pool of 7 or 14 entries would make it pick the same review twice.
    static const std::vector<GuestbookSeed> pool{
        {"Perfect base for walking", "Helena Marsh", "United Kingdom", "2024-04-18",
         "We walked everywhere from here. The flat was spotless and the host left us a map with his "
         "favourite "
         "trattorias, every one of them excellent."},
        {"Tutto perfetto", "Carla Benedetti", "Italia", "2024-05-02",
         "Appartamento pulitissimo e silenzioso, nonostante la zona centrale. Torneremo sicuramente!"},
        {"Quiet nights, great coffee", "Jonas Lindqvist", "", "2024-06-11",
         "The coffee machine was a nice surprise. Bedroom faces the courtyard, so the nights were quiet."},
        {"Très bon séjour", "Élodie Garnier", "France", "2024-07-23",
         "Logement charmant, très bien situé. Le propriétaire nous a donné d'excellents conseils."},
        {"素晴らしい滞在", "佐藤 花子", "日本", "2024-08-05",
         "駅から近く、部屋はとても清潔でした。また泊まりたいです。"},
        {"Отличная квартира", "Ирина Соколова", "Россия", "2024-09-14",
         "Очень уютно и чисто, хозяин встретил нас лично. Рекомендую!"},
        {"Sehr empfehlenswert", "Matthias Krüger", "Deutschland", "2024-09-30",
         "Schöne Wohnung, gute Lage, alles wie beschrieben. Die Dachterrasse ist ein Traum."},
        {"Great for a family", "Sofia Almeida", "Portugal", "2024-10-12",
         "The cot and the high chair were ready when we arrived. Our two kids loved the terrace."},
        {"Erinomainen sijainti", "Aino Virtanen", "Suomi", "2024-11-03",
         "Kaikki nähtävyydet kävelymatkan päässä. Asunto oli lämmin ja siisti."},
        {"Small but clever", "Daan de Vries", "Nederland", "2025-01-20",
         "A compact studio where everything has its place. Ideal for a long weekend."},
        {"Inolvidable", "Lucía Navarro", "España", "2025-02-14",
         "Nos encantó el barrio y el piso. El anfitrión fue muy amable y puntual."},
        {"Back for the third time", "Margaret O'Neill", "Ireland", "2025-03-08",
         "We keep coming back: same warm welcome, same lovely view of the rooftops & domes."},
    };
    return pool;
}

} // namespace svc::seed
