#include "textnorm/grammars/language/Languages.h"

namespace textnorm::grammars::lang {
namespace {

const char* const kUnits[] = {"", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove", "dieci",
                              "undici", "dodici", "tredici", "quattordici", "quindici", "sedici", "diciassette",
                              "diciotto", "diciannove"};
const char* const kTens[] = {"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

// 1 to 99: the tens lose their vowel before "uno" and "otto".
std::string belowHundred(unsigned v) {
  if (v < 20) return kUnits[v];
  std::string tens = kTens[v / 10];
  const unsigned ones = v % 10;
  if (ones == 1 || ones == 8) tens.pop_back();
  return tens + kUnits[ones];
}

// 1 to 999, written as one word.
std::string group(unsigned v) {
  const unsigned hundreds = v / 100, rest = v % 100;
  std::string out;
  if (hundreds) out = (hundreds == 1 ? "" : std::string(kUnits[hundreds])) + "cento";
  if (rest) out += belowHundred(rest);
  return out;
}

// A "tre" that ends a longer number is written with its accent.
std::string lastGroup(unsigned v, bool alone) {
  std::string out = group(v);
  if (v % 10 == 3 && v % 100 != 13 && !(alone && v == 3)) out.replace(out.size() - 3, 3, "tré");
  return out;
}

const char* const kOrdinals[] = {"", "primo", "secondo", "terzo", "quarto", "quinto", "sesto", "settimo", "ottavo", "nono", "decimo"};

std::string ordinal(unsigned v, bool feminine) {
  std::string out;
  if (v <= 10) {
    out = kOrdinals[v];
  } else {
    out = group(v);
    if (v % 10 == 3 && v % 100 != 13) out += "esimo";
    else if (v % 10 == 6 && v % 100 != 16) out += "esimo";
    else out = out.substr(0, out.size() - 1) + "esimo";
  }
  if (feminine) out.back() = 'a';
  return out;
}

}  // namespace

Language italian() {
  Language l;
  l.code = "it";
  l.ratioWord = "a";
  l.rangeJoin = "a";
  l.rangeOpening = "da";
  l.elisions = true;
  l.numbering.widths = {3, 3, 3, 3, 3};
  l.numbering.zero = "zero";
  // Thousands join what follows into one word ("duemilaventuno") unless they are a hundred or
  // more ("centomila cento"); every larger scale stands apart.
  l.numbering.kind = [](unsigned v, std::size_t index) { return index == 1 && v >= 100 ? 1 : 0; };
  l.numbering.kinds = 2;
  l.numbering.block = [](unsigned v, std::size_t index, const Above& above) {
    const bool glued = above.any && above.index == 1 && above.kind == 0;
    const std::string join = !above.any || glued ? "" : " ";
    static const char* const kOne[] = {"", "", "milione", "miliardo", "bilione"};
    static const char* const kMany[] = {"", "", "milioni", "miliardi", "bilioni"};
    if (index == 0) return join + lastGroup(v, !above.any);
    if (index == 1) return join + (v == 1 ? std::string("mille") : group(v) + "mila");
    return join + (v == 1 ? std::string("un ") + kOne[index] : group(v) + " " + kMany[index]);
  };
  l.one = "un";
  // "un anno", "una casa", "un'ora", "uno studente", "ventun anni": a count that ends in one agrees
  // with its noun. A masculine one is "un", a feminine one "una", "un'" before a vowel; a longer
  // count drops the vowel of its "-tuno" before either ("ventun anni", "trentun lire",
  // "centoventun case"); before "s" and a consonant, "z", "gn", "ps", "pn", "x" and "y" a masculine
  // count is said as counted ("uno studente", "ventuno zaini").
  // The gender is told from the noun's ending ("-a", "-ione", "-tà", "-tù", "-ie" feminine) and
  // the nouns whose ending misleads.
  l.counted.masculine = {{"uno", "un"}, {"-tuno", "-tun"}};
  l.counted.feminine = {{"uno", "una"}, {"-tuno", "-tun"}};
  l.counted.elidedOne = "un'";
  for (const char* consonant : {"b", "c", "d", "f", "g", "h", "k", "l", "m", "n", "p", "q", "r", "t", "v", "w"}) {
    l.counted.countedBefore.push_back(std::string("s") + consonant);
  }
  for (const char* start : {"z", "gn", "ps", "pn", "x", "y"}) l.counted.countedBefore.push_back(start);
  // After a count of more than one a noun is plural: a plural in "-i" or "-e" ("anni", "case"), or
  // one of the nouns whose plural is their singular: those ending in a stressed vowel ("città",
  // "virtù", "caffè", "lunedì", "falò"), in "-i" ("crisi", "taxi"), "-ie" ("serie", "specie"), "-u"
  // and "-y" ("gru", "guru", "hobby"), and the loan words ending in a consonant ("film", "bar",
  // "sport", "computer"). A word in "-a" is a singular ("casa", "problema"), or a verb's third
  // person ("Il 21 arriva"): only the few plurals in "-a" of masculines in "-o" are plurals
  // ("uova", "paia"), listed, and the nouns in "-a" that are their own plural ("cinema").
  l.counted.pluralEndings = {"i", "e", "à", "è", "é", "ì", "í", "ò", "ó", "ù", "ú", "u", "y"};
  for (const char* consonant : {"b", "c", "d", "f", "g", "h", "k", "l", "m", "n", "p", "q", "r", "s", "t", "v", "w", "x", "z"}) {
    l.counted.pluralEndings.push_back(consonant);
  }
  // Feminine besides: the Greek nouns in "-si" ("crisi", "tubercolosi"), the illnesses in "-ite"
  // ("bronchite"), and the endings "-udine", "-igine", "-aggine", "-iggine", "-trice" ("abitudine",
  // "origine", "stupidaggine", "fuliggine", "attrice").
  l.counted.feminineEndings = {"a", "ione", "tà", "tù", "ie", "si", "ite", "udine", "igine", "aggine", "iggine", "trice"};
  // "problema", "programma", "diploma"...; and nouns of persons of either gender ("il turista", "la
  // turista", "il pediatra", "l'astronauta", "l'omicida"), masculine where nothing says a woman is
  // meant.
  l.counted.masculineEndings = {"ema", "amma", "oma", "gma", "asma", "ista", "iatra", "nauta", "opata", "cida"};
  l.counted.masculineNouns = {"milione", "campione", "leone", "piccione", "padiglione", "bastione", "copione", "scorpione",
                              "battaglione", "chilowattora", "papà", "sofà", "clima", "cinema", "panorama", "pigiama", "papa", "pianeta",
                              "poeta", "atleta", "profeta", "brindisi", "satellite", "parassita", "gorilla", "koala", "panda",
                              "boa", "yoga", "collega",
                              // more masculines in "-a" that are their own plural ("ventun puma")
                              "puma", "cobra", "lama", "delta", "sosia", "boia", "vaglia",
                              // a currency named by its invariable plural ("800123456 euro")
                              "euro",
                              // plurals in "-i" of a listed feminine in "-e" that are more often
                              // those of a masculine in "-o" ("i morti", "i saluti", "i moli", "i
                              // nevi"; but "le parti", "le menti", "le arti", "le croci")
                              "morti", "saluti", "moli", "nevi",
                              // plurals in "-a" of masculines in "-o" ("due uova", "uno o due paia")
                              "uova", "paia", "braccia", "dita", "labbra", "lenzuola", "ossa", "ginocchia", "ciglia",
                              "sopracciglia", "membra", "mura", "urla", "grida", "corna", "budella", "fondamenta", "gesta",
                              "centinaia", "migliaia", "miglia", "staia", "moggia"};
  l.counted.feminineNouns = {"crema", "mamma", "fiamma", "gamma", "chioma", "notte", "chiave", "nave", "madre", "fame",
                             "gente", "mente", "parte", "sete", "classe", "carne", "torre", "voce", "luce", "croce",
                             "pace", "neve", "fronte", "legge", "morte", "sorte", "arte", "frase", "base", "fase", "fine",
                             "volpe", "rete", "febbre", "valle", "pelle", "fede", "sede", "moglie", "estate", "canzone",
                             "mano", "mani", "radio", "foto", "moto", "auto", "crisi", "analisi", "tesi", "ipotesi", "sintesi",
                             "metropoli", "bici", "oasi", "diagnosi", "parentesi",
                             // more feminine nouns in "-e" whose ending tells nothing
                             "siepe", "lepre", "tigre", "serpe", "ape", "quiete", "lite", "vite", "cute", "dote", "prole",
                             "mole", "bile", "tosse", "lente", "nube", "salute", "grandine", "cenere", "polvere", "stirpe",
                             "indole", "fune", "fonte", "sorgente", "corrente", "trave", "coorte", "falce", "felce",
                             "foce", "noce", "pece", "radice", "cornice", "vernice", "narice", "calce",
                             // things in "-ista"
                             "lista", "pista", "vista", "rivista", "intervista", "conquista", "svista", "provvista",
                             // feminine nouns whose plural is their singular of an ending that
                             // tells the masculine: a bird, and loan words of a consonant or "-y"
                             "gru", "email", "mail", "chat", "app", "password", "star", "band", "gang", "holding", "hostess",
                             "jeep", "newsletter", "startup", "lobby", "privacy", "leadership", "playlist", "gif"};
  // "1 o 2 case" -> "una o due case", "da 1 a 2 ore" -> "da una a due ore".
  l.counted.joins = {"o", "od", "e", "ed", "a"};
  l.counted.joinedMasculineAsCounted = true;  // "uno o due anni"
  // The plural of a feminine noun in "-a" ends in "-e", a masculine plural in "-i"; of the
  // feminine endings in "-e", those that no masculine's "-o" shares turn it into "-i" ("stazioni",
  // "abitudini", "origini", "attrici"), and so does a listed noun in "-e" ("notti", "milioni").
  l.counted.femininePluralEndings = {"e", "ioni", "udini", "igini", "aggini", "iggini", "trici"};
  l.counted.pluralChanges = {{"e", "i"}};
  l.counted.labelNouns = {"capitolo", "articolo", "comma", "paragrafo", "pagina", "sezione", "parte", "titolo", "tomo",
                          "volume", "numero", "riga", "linea", "figura", "tabella", "allegato", "punto", "livello",
                          "atto", "scena", "lezione", "esercizio", "domanda", "stagione", "episodio", "versione", "sala",
                          "camera", "stanza", "porta", "binario", "piano", "aula", "fila", "gruppo", "classe", "nota",
                          "libro", "canto", "puntata", "passo", "tappa", "clausola",
                          // lines, flights and teams named by their number ("l'autobus 21", "il volo 12")
                          "autobus", "bus", "tram", "treno", "volo", "squadra"};
  // A word in "-ò" is a finite verb's past ("Il cane 1 arrivò"), but for the nouns listed.
  l.counted.verbEndings = {"ò"};
  l.counted.masculineNouns.insert(l.counted.masculineNouns.end(), {"falò", "oblò", "comò", "paltò", "rondò", "bordò"});
  l.counted.notNouns = {"a", "ad", "al", "allo", "alla", "ai", "agli", "alle", "di", "del", "dello", "della", "dei", "degli",
                        "delle", "da", "dal", "dalla", "dai", "in", "nel", "nella", "nei", "con", "su", "sul", "sulla",
                        "per", "tra", "fra", "e", "ed", "o", "od", "ma", "che", "chi", "non", "è", "sono", "era", "erano",
                        "ha", "hanno", "aveva", "avevano", "più", "meno", "come", "se", "si", "ci", "vi", "lo", "la", "le",
                        "gli", "il", "i", "un", "una", "uno", "mi", "ti", "ne", "poi", "già", "anche", "ancora", "solo",
                        "circa", "quasi", "dopo", "prima", "mentre", "quando", "dove", "perché", "vs",
                        // adverbs of a plural's ending ("chiama il 3331234567 domani")
                        "domani", "dopodomani", "oggi", "ieri", "stasera", "stamattina", "stanotte", "sempre", "subito",
                        "mai", "qui", "qua", "lì", "là", "insieme", "invece", "forse", "fuori", "dentro", "sotto", "sopra",
                        "senza", "verso", "oppure", "però", "quindi", "allora", "adesso"};
  // "una grande casa", "un buon vino", "un'altra volta": the adjectives that stand before a noun.
  l.counted.masculineAdjectives = {"piccolo", "piccoli", "nuovo", "nuovi", "vecchio", "vecchi", "altro", "altri", "buon",
                                   "buono", "buoni", "bel", "bello", "begli", "bei", "lungo", "lunghi", "vero", "veri",
                                   "brutto", "brutti", "cattivo", "cattivi", "caro", "cari", "ottimo", "ottimi", "strano",
                                   "strani", "intero", "interi", "mezzo", "ultimo", "ultimi", "primo", "primi"};
  l.counted.feminineAdjectives = {"piccola", "piccole", "nuova", "nuove", "vecchia", "vecchie", "altra", "altre", "buona",
                                  "buone", "bella", "belle", "lunga", "lunghe", "vera", "vere", "brutta", "brutte",
                                  "cattiva", "cattive", "cara", "care", "ottima", "ottime", "strana", "strane", "intera",
                                  "intere", "mezza", "ultima", "ultime", "prima", "prime"};
  l.counted.adjectives = {"grande", "gran", "grandi", "breve", "brevi", "giovane", "giovani", "enorme", "enormi", "forte",
                          "forti", "semplice", "semplici"};
  l.scaleWords = {"milione", "milioni", "miliardo", "miliardi", "bilione", "bilioni"};
  l.ofWord = "di";
  l.minus = "meno";
  l.groupMarks = {"."};
  l.decimalMarks = ",";
  l.decimalWord = "virgola";
  l.fractionAsNumber = false;
  l.digitNames = {"zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"};
  l.fraction = fractionWords(l.one, l.digitNames,
                             {{"mezzo", "mezzi"}, {"terzo", "terzi"}, {"quarto", "quarti"}, {"quinto", "quinti"},
                              {"sesto", "sesti"}, {"settimo", "settimi"}, {"ottavo", "ottavi"}, {"nono", "noni"},
                              {"decimo", "decimi"}});
  l.ordinals = [](unsigned v) {
    const std::string n = std::to_string(v);
    std::vector<std::pair<std::string, std::string>> forms;
    for (const char* mark : {"º", "°", ".º"}) forms.emplace_back(n + mark, ordinal(v, false));
    for (const char* mark : {"ª", ".ª"}) forms.emplace_back(n + mark, ordinal(v, true));
    return forms;
  };
  l.currencies = {{{"€", "EUR"}, "euro", "euro", "centesimo", "centesimi"},
                  {{"$", "USD", "US$"}, "dollaro", "dollari", "centesimo", "centesimi"},
                  {{"£", "GBP"}, "sterlina", "sterline", "penny", "pence"},
                  {{"CHF"}, "franco", "franchi", "centesimo", "centesimi"},
                  {{"¥", "JPY"}, "yen", "yen", "sen", "sen"},
                  {{"₹", "INR"}, "rupia", "rupie", "paisa", "paise"},
                  {{"₩", "KRW"}, "won", "won", "chon", "chon"}};
  l.moneyScales = {{{"milione", "milioni", "mln", "M"}, "milione", "milioni"},
                   {{"miliardo", "miliardi", "mld", "mrd"}, "miliardo", "miliardi"},
                   {{"bilione", "bilioni"}, "bilione", "bilioni"}};
  l.moneyJoin = "e";
  l.units = {{{"km"}, "chilometro", "chilometri"},     {{"m"}, "metro", "metri"},
             {{"cm"}, "centimetro", "centimetri"},     {{"mm"}, "millimetro", "millimetri"},
             {{"kg"}, "chilogrammo", "chilogrammi"},   {{"g"}, "grammo", "grammi"},
             {{"mg"}, "milligrammo", "milligrammi"},   {{"l"}, "litro", "litri"},
             {{"ml"}, "millilitro", "millilitri"},     {{"km/h"}, "chilometro orario", "chilometri orari"},
             {{"h"}, "ora", "ore"},                    {{"min"}, "minuto", "minuti"},
             {{"s"}, "secondo", "secondi"},            {{"°C"}, "grado Celsius", "gradi Celsius"},
             {{"%"}, "per cento", "per cento"},        {{"m²", "m2"}, "metro quadrato", "metri quadrati"},
             {{"m³", "m3"}, "metro cubo", "metri cubi"},
             {{"ha"}, "ettaro", "ettari"},             {{"t"}, "tonnellata", "tonnellate"},
             {{"GB"}, "gigabyte", "gigabyte"},         {{"kWh"}, "chilowattora", "chilowattora"}};
  l.day = [](unsigned d) { return d == 1 ? std::string("primo") : lastGroup(d, true); };
  l.months = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"};
  for (const auto& m : l.months) l.monthSigns.push_back({m});
  l.year = [spell = l.numbering](unsigned y) { return lang::spell(spell, y); };
  l.dateMarks = "/.-";
  l.dayMonthJoin = " ";
  l.monthYearJoin = " ";
  // "alle 10:30": the article is the writer's.
  l.hours = [](unsigned h, bool) { return h == 0 ? std::string("zero") : h == 1 ? std::string("una") : lastGroup(h, true); };
  // "14:30:15" -> "quattordici e trenta e quindici secondi"; no minutes said before seconds alone.
  l.minutes = [](unsigned m) { return m == 0 ? std::string() : "e " + lastGroup(m, true); };
  l.seconds = [](unsigned s) { return "e " + (s == 1 ? std::string("un secondo") : lastGroup(s, true) + " secondi"); };
  l.pointedTimes = Language::PointedTimes::kAlways;  // "alle 8.30", the clock as Italian writes it
  l.plusWord = "più";
  // Words before which numbers with ":" or a dash are a ratio or a score: a scale, a ratio, a
  // mixture, and the verbs and nouns of a game's result ("in scala 1:50", "diluire 1:10", "ha
  // vinto 2-0").
  l.ratioCues = {"scala", "rapporto", "proporzione", "diluire", "diluito", "diluita", "mescolare", "miscelare",
                 "vinto", "vince", "vinse", "battuto", "batte", "pareggiato", "risultato", "punteggio",
                 // with the preposition that names the ratio ("una scala di 1:50")
                 "scala di", "rapporto di", "proporzione di", "risultato di", "punteggio di",
                 // a match's end, and the result with its verb or mark ("è terminata 3-1", "Il risultato finale è 2-1")
                 "terminata", "terminato", "finita", "finito", "risultato finale", "risultato finale è", "risultato è",
                 "risultato:", "punteggio:"};
  // Mobile numbers: ten digits from 3; toll-free ("numero verde"), shared-cost and premium
  // numbers: nine digits from 800, 840, 848, 199 and 899; the short toll-free and premium service
  // numbers: six digits from 803, 892 and 894 ("892 892", "803 116"). Fixed lines keep their zero.
  l.unzeroedNumbers = {{{"3"}, 10}, {{"800", "840", "848", "199", "899"}, 9}, {{"803", "892", "894"}, 6}};
  return l;
}

}  // namespace textnorm::grammars::lang
