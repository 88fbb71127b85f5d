/*
 * Writes dates as text, either through a template with tokens between # signs or as plain year,
 * month and day digits. formatCustom picks the name set of the language, works out the text for
 * every token up front and then replaces the tokens one kind after another. The names come from
 * one table built on first use and not changed afterwards, so the pointers nameSet hands out stay
 * valid while the program runs.
 */
#include "app/dates/date_text.h"

#include <cstdlib>
#include <map>

namespace app::dateText {
namespace {

// Each set holds long months, short months, long days and short days, in that order. Months start
// at January and days at Sunday, because nameAt is called with CalDate's month and weekday (1 =
// Sunday); a list starting on Monday would put every day name out by one.
const std::map<std::string_view, NameSet>& nameSets() {
    static const std::map<std::string_view, NameSet> sets{
        {"it",
         {{"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto", "Settembre",
           "Ottobre", "Novembre", "Dicembre"},
          {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"},
          {"Domenica", "Lunedì", "Martedì", "Mercoledì", "Giovedì", "Venerdì", "Sabato"},
          {"Dom", "Lun", "Mar", "Mer", "Gio", "Ven", "Sab"}}},
        {"en",
         {{"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
           "November", "December"},
          {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
          {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
          {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}}},
        {"es",
         {{"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre",
           "Noviembre", "Diciembre"},
          {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"},
          {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"},
          {"Dom", "Lun", "Mar", "Mié", "Juv", "Vie", "Sáb"}}},
        {"fr",
         {{"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre", "Octobre",
           "Novembre", "Décembre"},
          {"Janv.", "Févr.", "Mars", "Avril", "Mai", "Juin", "Juil.", "Août", "Sept.", "Oct.", "Nov.",
           "Déc."},
          {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"},
          {"Dim.", "Lun.", "Mar.", "Mer.", "Jeu.", "Ven.", "Sam."}}},
        {"de",
         {{"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
           "November", "Dezember"},
          {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
          {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
          {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}}},
        {"ru",
         {{"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь",
           "Ноябрь", "Декабрь"},
          {"Янв", "Фев", "Мар", "Апр", "Май", "Июн", "Июл", "Авг", "Сен", "Окт", "Ноя", "Дек"},
          {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"},
          {"вск", "пнд", "втр", "срд", "чтв", "птн", "сбт"}}},
        {"nl",
         {{"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober",
           "november", "december"},
          {"jan", "feb", "maa", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
          {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"},
          {"zon", "maa", "din", "woe", "don", "vri", "zat"}}},
        {"ja",
         {{"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
          {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
          {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
          {"日", "月", "火", "水", "木", "金", "土"}}},
        {"pt",
         {{"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
           "Outubro", "Novembro", "Dezembro"},
          {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"},
          {"Domingo", "Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira",
           "Sábado"},
          {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"}}},
        {"fi",
         {{"Tammikuu", "Helmikuu", "Maaliskuu", "Huhtikuu", "Toukokuu", "Kesäkuu", "Heinäkuu", "Elokuu",
           "Syyskuu", "Lokakuu", "Marraskuu", "Joulukuu"},
          {"Tammi", "Helmi", "Maalis", "Huhti", "Touko", "Kesä", "Heinä", "Elo", "Syys", "Loka", "Marras",
           "Joulu"},
          {"Sunnuntai", "Maanantai", "Tiistai", "Keskiviikko", "Torstai", "Perjantai", "Lauantai"},
          {"Su", "Ma", "Ti", "Ke", "To", "Pe", "La"}}},
    };
    return sets;
}

// Pads a single digit, 5 to "05"; longer numbers stay whole.
std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// The year's third and fourth characters; for years that do not have four digits, the last two digits.
std::string shortYear(int year) {
    const std::string s = std::to_string(year);
    // 2027 gives "27" here. Other lengths use the remainder: 12027 % 100 = 27, and 305 leaves 5,
    // padded to "05".
    if (s.size() == 4) {
        return s.substr(2, 2);
    }
    return twoDigits(std::abs(year) % 100);
}

// A name from a list by a 1-based position; "" when the position is out of range.
template <size_t N> std::string_view nameAt(const std::array<std::string_view, N>& names, int position) {
    // Position 0 would pass the second test, and position - 1 would then wrap to a huge index, so
    // the first test is needed.
    if (position < 1 || static_cast<size_t>(position) > N) {
        return {};
    }
    return names[static_cast<size_t>(position - 1)];
}

// Builds the result in a separate string and searches on from behind each match, so inserted text
// is not searched again for the same token. The token must not be empty: an empty one matches
// without moving from forward, and the loop would not end.
void replaceAll(std::string& text, std::string_view token, std::string_view by) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, from)) {
        out.append(text, from, at - from);
        out.append(by);
        from = at + token.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

} // namespace

const NameSet* nameSet(std::string_view langCode) {
    const auto& sets = nameSets();
    const auto it = sets.find(langCode);
    return it == sets.end() ? nullptr : &it->second;
}

std::string formatCustom(const CalDate& date, std::string_view templ, std::string_view langCode,
                         std::string_view fallback) {
    const NameSet* names = nameSet(langCode);
    if (names == nullptr) {
        // An unknown language code gets English names; the caller's fallback text is returned only
        // if that set is missing too.
        names = nameSet("en");
    }
    if (names == nullptr) {
        return std::string{fallback};
    }
    // With English names, Friday 5 March 2027 and the template "#D# #dd#/#mm#/#y#" give "Fri
    // 05/03/27". The weekday is taken as stored, not worked out from the day, so a date whose
    // fields were changed by hand needs normalising first.
    const std::pair<std::string_view, std::string> replacements[] = {
        {"#yy#", std::to_string(date.year)},
        {"#y#", shortYear(date.year)},
        {"#mm#", twoDigits(date.month)},
        {"#m#", std::to_string(date.month)},
        {"#dd#", twoDigits(date.day)},
        {"#d#", std::to_string(date.day)},
        {"#DD#", std::string{nameAt(names->daysLong, date.weekday)}},
        {"#D#", std::string{nameAt(names->daysShort, date.weekday)}},
        {"#MM#", std::string{nameAt(names->monthsLong, date.month)}},
        {"#M#", std::string{nameAt(names->monthsShort, date.month)}},
    };
    std::string text{templ};
    // Each token needs its own pair of # signs. In "#d#m#" the month is replaced first and takes
    // the shared sign, leaving "#d3" for March, in which the day is no longer recognised.
    for (const auto& [token, by] : replacements) {
        replaceAll(text, token, by);
    }
    return text;
}

std::string dateToString(const CalDate& date) {
    // 5 March 2027 becomes "20270305"; with four-digit years such texts sort in date order.
    return std::to_string(date.year) + twoDigits(date.month) + twoDigits(date.day);
}

} // namespace app::dateText
