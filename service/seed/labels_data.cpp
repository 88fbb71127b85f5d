#include "service/seed/labels_data.h"

// Texts for the demo service's label table. Choices that are not obvious from the texts alone:
// - Captions get ":" (or ", " after the greeting) appended by the app, so no text carries it.
// - Season names are the short forms (low / mid / high, the word "season" understood) because the
//   price table gives each season column 150 units at size 25; the full phrases do not fit there.
// - Portuguese follows European usage (registado, telemóvel, palavra-passe).
// - Japanese messages of two sentences put an ASCII space between them: the app breaks wrapped text
//   only at spaces, and a message line is 600 units wide.
// - French puts a no-break space before "?" and "!", as French typography wants, so the sign never
//   starts a wrapped line; U+00A0 is part of ISO-8859-1.

namespace svc {

const std::vector<LabelSeed>& labelSeeds() {
    static const std::vector<LabelSeed> seeds{
        {"lblZone",
         {{
             "Zona",      // it
             "Zone",      // en
             "Zona",      // es
             "Quartier",  // fr
             "Stadtteil", // de
             "Район",     // ru
             "Wijk",      // nl
             "エリア",    // ja
             "Zona",      // pt
             "Alue"       // fi
         }}},
        {"lblDay",
         {{
             "Giorno", // it
             "Day",    // en
             "Día",    // es
             "Jour",   // fr
             "Tag",    // de
             "День",   // ru
             "Dag",    // nl
             "日",     // ja
             "Dia",    // pt
             "Päivä"   // fi
         }}},
        {"lblMonth",
         {{
             "Mese",    // it
             "Month",   // en
             "Mes",     // es
             "Mois",    // fr
             "Monat",   // de
             "Месяц",   // ru
             "Maand",   // nl
             "月",      // ja
             "Mês",     // pt
             "Kuukausi" // fi
         }}},
        {"lblYear",
         {{
             "Anno",  // it
             "Year",  // en
             "Año",   // es
             "Année", // fr
             "Jahr",  // de
             "Год",   // ru
             "Jaar",  // nl
             "年",    // ja
             "Ano",   // pt
             "Vuosi"  // fi
         }}},
        {"mobilePriceRates",
         {{
             "Tariffe",  // it
             "Rates",    // en
             "Tarifas",  // es
             "Tarifs",   // fr
             "Preise",   // de
             "Цены",     // ru
             "Tarieven", // nl
             "料金表",   // ja
             "Tarifas",  // pt
             "Hinnasto"  // fi
         }}},
        {"mobileNumOfNights",
         {{
             "Notti",   // it
             "Nights",  // en
             "Noches",  // es
             "Nuits",   // fr
             "Nächte",  // de
             "Ночей",   // ru
             "Nachten", // nl
             "泊数",    // ja
             "Noites",  // pt
             "Yöt"      // fi
         }}},
        {"mobileNumOfGuests",
         {{
             "Ospiti",    // it
             "Guests",    // en
             "Huéspedes", // es
             "Personnes", // fr
             "Gäste",     // de
             "Гостей",    // ru
             "Gasten",    // nl
             "人数",      // ja
             "Hóspedes",  // pt
             "Henkilöt"   // fi
         }}},
        {"mobileSearchAccomodation",
         {{
             "Cerca appartamenti",     // it
             "Search apartments",      // en
             "Buscar apartamentos",    // es
             "Trouver un appartement", // fr
             "Unterkunft suchen",      // de
             "Найти апартаменты",      // ru
             "Zoek appartementen",     // nl
             "物件を検索",             // ja
             "Procurar alojamento",    // pt
             "Hae asuntoja"            // fi
         }}},
        {"mobileCheckInDate",
         {{
             "Arrivo",       // it
             "Check-in",     // en
             "Llegada",      // es
             "Arrivée",      // fr
             "Anreise",      // de
             "Заезд",        // ru
             "Aankomst",     // nl
             "チェックイン", // ja
             "Chegada",      // pt
             "Tulopäivä"     // fi
         }}},
        {"mobileCheckOutDate",
         {{
             "Partenza",       // it
             "Check-out",      // en
             "Salida",         // es
             "Départ",         // fr
             "Abreise",        // de
             "Выезд",          // ru
             "Vertrek",        // nl
             "チェックアウト", // ja
             "Partida",        // pt
             "Lähtöpäivä"      // fi
         }}},
        {"mobileSetDate",
         {{
             "Conferma",   // it
             "Confirm",    // en
             "Confirmar",  // es
             "Valider",    // fr
             "Bestätigen", // de
             "Готово",     // ru
             "Bevestigen", // nl
             "決定",       // ja
             "Confirmar",  // pt
             "Vahvista"    // fi
         }}},
        {"mobileTotalPrice",
         {{
             "Prezzo totale", // it
             "Total price",   // en
             "Precio total",  // es
             "Prix total",    // fr
             "Gesamtpreis",   // de
             "Итого",         // ru
             "Totaalprijs",   // nl
             "合計金額",      // ja
             "Preço total",   // pt
             "Kokonaishinta"  // fi
         }}},
        {"mobileAcconto",
         {{
             "Acconto",     // it
             "Deposit",     // en
             "Anticipo",    // es
             "Acompte",     // fr
             "Anzahlung",   // de
             "Предоплата",  // ru
             "Aanbetaling", // nl
             "予約金",      // ja
             "Sinal",       // pt
             "Ennakkomaksu" // fi
         }}},
        {"mobileSaldoArrivo",
         {{
             "Saldo all'arrivo",        // it
             "Balance on arrival",      // en
             "Resto a pagar al llegar", // es
             "Solde à l'arrivée",       // fr
             "Restbetrag bei Anreise",  // de
             "Остаток при заезде",      // ru
             "Restbedrag bij aankomst", // nl
             "到着時の残金",            // ja
             "Saldo à chegada",         // pt
             "Loppumaksu saapuessa"     // fi
         }}},
        {"mobileOrderBy",
         {{
             "Ordina per",     // it
             "Sort by",        // en
             "Ordenar por",    // es
             "Trier par",      // fr
             "Sortieren nach", // de
             "Сортировка",     // ru
             "Sorteren op",    // nl
             "並べ替え",       // ja
             "Ordenar por",    // pt
             "Järjestys"       // fi
         }}},
        {"mobileAdvancedSearch",
         {{
             "Ricerca avanzata",  // it
             "Advanced search",   // en
             "Búsqueda avanzada", // es
             "Recherche avancée", // fr
             "Erweiterte Suche",  // de
             "Расширенный поиск", // ru
             "Uitgebreid zoeken", // nl
             "詳細検索",          // ja
             "Pesquisa avançada", // pt
             "Tarkennettu haku"   // fi
         }}},
        {"mobileDateFrom",
         {{
             "Dal",    // it
             "From",   // en
             "Del",    // es
             "Du",     // fr
             "Von",    // de
             "С",      // ru
             "Van",    // nl
             "開始日", // ja
             "De",     // pt
             "Alku"    // fi
         }}},
        {"mobileDateTo",
         {{
             "al",     // it
             "to",     // en
             "al",     // es
             "au",     // fr
             "bis",    // de
             "по",     // ru
             "tot",    // nl
             "終了日", // ja
             "até",    // pt
             "loppu"   // fi
         }}},
        {"mobileFor",
         {{
             "per",  // it
             "for",  // en
             "para", // es
             "pour", // fr
             "für",  // de
             "на",   // ru
             "voor", // nl
             "人数", // ja
             "para", // pt
             "hlö"   // fi
         }}},
        {"mobileBtnExtrainfo",
         {{
             "Informazioni",     // it
             "More info",        // en
             "Más información",  // es
             "Plus d'infos",     // fr
             "Weitere Infos",    // de
             "Подробнее",        // ru
             "Meer info",        // nl
             "詳細情報",         // ja
             "Mais informações", // pt
             "Lisätietoja"       // fi
         }}},
        {"mobileBtnPhotos",
         {{
             "Foto",   // it
             "Photos", // en
             "Fotos",  // es
             "Photos", // fr
             "Fotos",  // de
             "Фото",   // ru
             "Foto's", // nl
             "写真",   // ja
             "Fotos",  // pt
             "Kuvat"   // fi
         }}},
        {"mobileBtnVideo",
         {{
             "Video", // it
             "Video", // en
             "Vídeo", // es
             "Vidéo", // fr
             "Video", // de
             "Видео", // ru
             "Video", // nl
             "動画",  // ja
             "Vídeo", // pt
             "Video"  // fi
         }}},
        {"mobileBtnGMap",
         {{
             "Mappa", // it
             "Map",   // en
             "Mapa",  // es
             "Carte", // fr
             "Karte", // de
             "Карта", // ru
             "Kaart", // nl
             "地図",  // ja
             "Mapa",  // pt
             "Kartta" // fi
         }}},
        {"mobileSeason",
         {{
             "Stagione",  // it
             "Season",    // en
             "Temporada", // es
             "Saison",    // fr
             "Saison",    // de
             "Сезон",     // ru
             "Seizoen",   // nl
             "シーズン",  // ja
             "Época",     // pt
             "Kausi"      // fi
         }}},
        {"mobileSeason_1",
         {{
             "Bassa",   // it
             "Low",     // en
             "Baja",    // es
             "Basse",   // fr
             "Niedrig", // de
             "Низкий",  // ru
             "Laag",    // nl
             "閑散期",  // ja
             "Baixa",   // pt
             "Matala"   // fi
         }}},
        {"mobileSeason_2",
         {{
             "Media",   // it
             "Mid",     // en
             "Media",   // es
             "Moyenne", // fr
             "Mittel",  // de
             "Средний", // ru
             "Midden",  // nl
             "通常期",  // ja
             "Média",   // pt
             "Keski"    // fi
         }}},
        {"mobileSeason_3",
         {{
             "Alta",    // it
             "High",    // en
             "Alta",    // es
             "Haute",   // fr
             "Hoch",    // de
             "Высокий", // ru
             "Hoog",    // nl
             "繁忙期",  // ja
             "Alta",    // pt
             "Korkea"   // fi
         }}},
        {"mobileDiscount",
         {{
             "Sconto",    // it
             "Discount",  // en
             "Descuento", // es
             "Remise",    // fr
             "Rabatt",    // de
             "Скидка",    // ru
             "Korting",   // nl
             "割引",      // ja
             "Desconto",  // pt
             "Alennus"    // fi
         }}},
        {"mobileLongStayDiscount",
         {{
             "Sconti lungo soggiorno",    // it
             "Long-stay discounts",       // en
             "Descuentos larga estancia", // es
             "Remises longs séjours",     // fr
             "Langzeitrabatte",           // de
             "Скидки за долгий срок",     // ru
             "Kortingen lang verblijf",   // nl
             "長期滞在割引",              // ja
             "Descontos longa estadia",   // pt
             "Pitkän oleskelun alennus"   // fi
         }}},
        {"mobileSpecialOffers",
         {{
             "Offerte speciali",      // it
             "Special offers",        // en
             "Ofertas especiales",    // es
             "Offres spéciales",      // fr
             "Sonderangebote",        // de
             "Спецпредложения",       // ru
             "Speciale aanbiedingen", // nl
             "特別オファー",          // ja
             "Ofertas especiais",     // pt
             "Erikoistarjoukset"      // fi
         }}},
        {"mobileSeasonReference",
         {{
             "Calendario stagioni",      // it
             "Season calendar",          // en
             "Calendario de temporadas", // es
             "Calendrier des saisons",   // fr
             "Saisonkalender",           // de
             "Календарь сезонов",        // ru
             "Seizoenskalender",         // nl
             "シーズンカレンダー",       // ja
             "Calendário de épocas",     // pt
             "Kausikalenteri"            // fi
         }}},
        {"mobileApartmentDescription",
         {{
             "Descrizione",  // it
             "Description",  // en
             "Descripción",  // es
             "Description",  // fr
             "Beschreibung", // de
             "Описание",     // ru
             "Beschrijving", // nl
             "物件紹介",     // ja
             "Descrição",    // pt
             "Kuvaus"        // fi
         }}},
        {"mobileRequiredField",
         {{
             "Campo obbligatorio", // it
             "Required field",     // en
             "Campo obligatorio",  // es
             "Champ obligatoire",  // fr
             "Pflichtfeld",        // de
             "Обязательное поле",  // ru
             "Verplicht veld",     // nl
             "必須項目です",       // ja
             "Campo obrigatório",  // pt
             "Pakollinen kenttä"   // fi
         }}},
        {"mobileInvalidEmailFormat",
         {{
             "Indirizzo e-mail non valido",      // it
             "Invalid e-mail address",           // en
             "Dirección de e-mail no válida",    // es
             "Adresse e-mail non valide",        // fr
             "Ungültige E-Mail-Adresse",         // de
             "Неверный адрес эл. почты",         // ru
             "Ongeldig e-mailadres",             // nl
             "メールアドレスが正しくありません", // ja
             "Endereço de e-mail inválido",      // pt
             "Virheellinen sähköpostiosoite"     // fi
         }}},
        {"mobileEmailConfirmError",
         {{
             "Gli indirizzi e-mail non coincidono", // it
             "The e-mail addresses do not match",   // en
             "Los e-mails no coinciden",            // es
             "Les adresses e-mail diffèrent",       // fr
             "E-Mails stimmen nicht überein",       // de
             "Адреса эл. почты не совпадают",       // ru
             "E-mailadressen komen niet overeen",   // nl
             "メールアドレスが一致しません",        // ja
             "Os e-mails não coincidem",            // pt
             "Sähköpostiosoitteet eivät täsmää"     // fi
         }}},
        {"lblPrice",
         {{
             "Prezzo", // it
             "Price",  // en
             "Precio", // es
             "Prix",   // fr
             "Preis",  // de
             "Цена",   // ru
             "Prijs",  // nl
             "料金",   // ja
             "Preço",  // pt
             "Hinta"   // fi
         }}},
        {"lblRating",
         {{
             "Valutazione", // it
             "Rating",      // en
             "Valoración",  // es
             "Note",        // fr
             "Bewertung",   // de
             "Рейтинг",     // ru
             "Beoordeling", // nl
             "評価",        // ja
             "Avaliação",   // pt
             "Arvosana"     // fi
         }}},
        {"lblAmenities",
         {{
             "Servizi",       // it
             "Amenities",     // en
             "Servicios",     // es
             "Équipements",   // fr
             "Ausstattung",   // de
             "Удобства",      // ru
             "Voorzieningen", // nl
             "設備",          // ja
             "Comodidades",   // pt
             "Varustelu"      // fi
         }}},
        {"lblName",
         {{
             "Nome",   // it
             "Name",   // en
             "Nombre", // es
             "Nom",    // fr
             "Name",   // de
             "Имя",    // ru
             "Naam",   // nl
             "名前",   // ja
             "Nome",   // pt
             "Nimi"    // fi
         }}},
        {"lblSurname",
         {{
             "Cognome",        // it
             "Surname",        // en
             "Apellidos",      // es
             "Nom de famille", // fr
             "Nachname",       // de
             "Фамилия",        // ru
             "Achternaam",     // nl
             "姓",             // ja
             "Apelido",        // pt
             "Sukunimi"        // fi
         }}},
        {"reqPhoneNumber",
         {{
             "Cellulare",      // it
             "Mobile phone",   // en
             "Teléfono móvil", // es
             "Portable",       // fr
             "Handynummer",    // de
             "Моб. телефон",   // ru
             "Mobiel nummer",  // nl
             "携帯電話",       // ja
             "Telemóvel",      // pt
             "Matkapuhelin"    // fi
         }}},
        {"reqLocation",
         {{
             "Paese",    // it
             "Country",  // en
             "País",     // es
             "Pays",     // fr
             "Land",     // de
             "Страна",   // ru
             "Land",     // nl
             "国・地域", // ja
             "País",     // pt
             "Maa"       // fi
         }}},
        {"mobileFormEmail",
         {{
             "E-mail",         // it
             "E-mail",         // en
             "E-mail",         // es
             "E-mail",         // fr
             "E-Mail",         // de
             "Эл. почта",      // ru
             "E-mail",         // nl
             "メールアドレス", // ja
             "E-mail",         // pt
             "Sähköposti"      // fi
         }}},
        {"mobileFormEmailConfirm",
         {{
             "Conferma e-mail",    // it
             "Confirm e-mail",     // en
             "Confirmar e-mail",   // es
             "Confirmer l'e-mail", // fr
             "E-Mail bestätigen",  // de
             "Повтор эл. почты",   // ru
             "Bevestig e-mail",    // nl
             "メール（確認用）",   // ja
             "Confirmar e-mail",   // pt
             "Vahvista osoite"     // fi
         }}},
        {"mobileFormVuoiEssereRichiamato",
         {{
             "Vuoi che ti richiamiamo?",           // it
             "Would you like a call back?",        // en
             "¿Desea que le llamemos?",            // es
             "Souhaitez-vous être rappelé\u00A0?", // fr
             "Rückruf gewünscht?",                 // de
             "Перезвонить вам?",                   // ru
             "Wilt u teruggebeld worden?",         // nl
             "折り返しお電話をご希望ですか？",     // ja
             "Deseja que lhe liguemos?",           // pt
             "Soitammeko sinulle?"                 // fi
         }}},
        {"mobileMsg_emailExists",
         {{
             "Questo indirizzo e-mail è già registrato. Accedi per continuare.", // it
             "This e-mail address is already registered. Please log in.",        // en
             "Este e-mail ya está registrado. Inicie sesión para continuar.",    // es
             "Cette adresse e-mail est déjà utilisée. Veuillez vous connecter.", // fr
             "Diese E-Mail ist bereits registriert. Bitte melden Sie sich an.",  // de
             "Этот адрес уже зарегистрирован. Пожалуйста, войдите.",             // ru
             "Dit e-mailadres is al geregistreerd. Log in om verder te gaan.",   // nl
             "このメールアドレスは登録済みです。 ログインしてください。",        // ja
             "Este e-mail já está registado. Inicie sessão para continuar.",     // pt
             "Tämä sähköpostiosoite on jo rekisteröity. Kirjaudu sisään."        // fi
         }}},
        {"mobileMsg_WrongUsernameOrPassword",
         {{
             "Nome utente o password errati.",                  // it
             "Wrong username or password.",                     // en
             "Usuario o contraseña incorrectos.",               // es
             "Identifiant ou mot de passe incorrect.",          // fr
             "Benutzername oder Passwort falsch.",              // de
             "Неверное имя пользователя или пароль.",           // ru
             "Onjuiste gebruikersnaam of wachtwoord.",          // nl
             "ユーザー名またはパスワードが違います。",          // ja
             "Nome de utilizador ou palavra-passe incorretos.", // pt
             "Väärä käyttäjätunnus tai salasana."               // fi
         }}},
        {"mobileTotalRate",
         {{
             "Costo del soggiorno", // it
             "Rental price",        // en
             "Precio del alquiler", // es
             "Prix de la location", // fr
             "Mietpreis",           // de
             "Стоимость аренды",    // ru
             "Huurprijs",           // nl
             "宿泊料金",            // ja
             "Preço do aluguer",    // pt
             "Vuokrahinta"          // fi
         }}},
        {"lblDiscountSpecialOffer",
         {{
             "Sconto offerta speciale",   // it
             "Special offer discount",    // en
             "Descuento oferta especial", // es
             "Remise offre spéciale",     // fr
             "Rabatt Sonderangebot",      // de
             "Скидка по акции",           // ru
             "Actiekorting",              // nl
             "特別オファー割引",          // ja
             "Desconto oferta especial",  // pt
             "Tarjousalennus"             // fi
         }}},
        {"lblDiscountLongStay",
         {{
             "Sconto lungo soggiorno",   // it
             "Long-stay discount",       // en
             "Descuento estancia larga", // es
             "Remise long séjour",       // fr
             "Langzeitrabatt",           // de
             "Скидка за долгий срок",    // ru
             "Korting lang verblijf",    // nl
             "長期滞在割引",             // ja
             "Desconto longa estadia",   // pt
             "Pitkän oleskelun alennus"  // fi
         }}},
        {"rnt_pr_part_agency_fee",
         {{
             "Diritti di agenzia", // it
             "Agency fee",         // en
             "Gastos de agencia",  // es
             "Frais d'agence",     // fr
             "Agenturgebühr",      // de
             "Агентский сбор",     // ru
             "Bemiddelingskosten", // nl
             "仲介手数料",         // ja
             "Taxa de agência",    // pt
             "Välityspalkkio"      // fi
         }}},
        {"mobileSearchAllZones",
         {{
             "Ricerca per tutte le zone", // it
             "Search all the zones",      // en
             "Todas las zonas",           // es
             "Tous les quartiers",        // fr
             "Alle Stadtteile",           // de
             "Все районы",                // ru
             "Zoeken in alle wijken",     // nl
             "全エリアから検索",          // ja
             "Todas as zonas",            // pt
             "Kaikki alueet"              // fi
         }}},
        {"mobileWelcome",
         {{
             "Benvenuto",    // it
             "Welcome",      // en
             "Bienvenido",   // es
             "Bienvenue",    // fr
             "Willkommen",   // de
             "Здравствуйте", // ru
             "Welkom",       // nl
             "ようこそ",     // ja
             "Bem-vindo",    // pt
             "Tervetuloa"    // fi
         }}},
        {"mobileMsg_reservationCreated",
         {{
             "Prenotazione effettuata! Tra pochi secondi si aprirà la tua area prenotazioni.",           // it
             "Booking received! Your reservation area will open in a few seconds.",                      // en
             "¡Reserva realizada! En unos segundos se abrirá su área de reservas.",                      // es
             "Réservation effectuée\u00A0! Votre espace réservations s'ouvrira dans quelques secondes.", // fr
             "Buchung erfolgreich! Ihr Buchungsbereich öffnet sich in wenigen Sekunden.",                // de
             "Бронирование оформлено! Через несколько секунд откроется ваш личный кабинет.",             // ru
             "Boeking geplaatst! Over een paar seconden wordt uw reserveringsomgeving geopend.",         // nl
             "ご予約を承りました。 まもなく予約管理ページが開きます。",                                  // ja
             "Reserva efetuada! A sua área de reservas abrirá dentro de segundos.",                      // pt
             "Varaus tehty! Varaussivusi avautuu muutaman sekunnin kuluttua."                            // fi
         }}},
        {"mobileLoadingLista",
         {{
             "Ricerca degli appartamenti disponibili...",   // it
             "Looking for available apartments...",         // en
             "Buscando apartamentos disponibles...",        // es
             "Recherche des appartements disponibles...",   // fr
             "Verfügbare Apartments werden gesucht...",     // de
             "Ищем свободные апартаменты...",               // ru
             "Beschikbare appartementen worden gezocht...", // nl
             "空室のある物件を検索しています...",           // ja
             "A procurar apartamentos disponíveis...",      // pt
             "Haetaan vapaita asuntoja..."                  // fi
         }}},
        {"mobilePgPreferitiTitle",
         {{
             "I miei preferiti",  // it
             "My favourites",     // en
             "Mis favoritos",     // es
             "Mes favoris",       // fr
             "Meine Favoriten",   // de
             "Избранное",         // ru
             "Mijn favorieten",   // nl
             "お気に入り",        // ja
             "Os meus favoritos", // pt
             "Suosikkini"         // fi
         }}},
        {"reqSpecialRequest",
         {{
             "Richieste particolari",  // it
             "Special requests",       // en
             "Peticiones especiales",  // es
             "Demandes particulières", // fr
             "Besondere Wünsche",      // de
             "Особые пожелания",       // ru
             "Speciale verzoeken",     // nl
             "特別なご要望",           // ja
             "Pedidos especiais",      // pt
             "Erityistoiveet"          // fi
         }}},
    };
    return seeds;
}

} // namespace svc
