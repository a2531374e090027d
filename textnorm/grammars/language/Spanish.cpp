#include "textnorm/grammars/language/Languages.h"

namespace textnorm::grammars::lang {
namespace {

const char* const kUnits[] = {"", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez",
                              "once", "doce", "trece", "catorce", "quince", "dieciséis", "diecisiete", "dieciocho",
                              "diecinueve", "veinte", "veintiuno", "veintidós", "veintitrés", "veinticuatro",
                              "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
const char* const kTens[] = {"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
const char* const kHundreds[] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                 "seiscientos", "setecientos", "ochocientos", "novecientos"};

std::string belowHundred(unsigned v) {
  if (v < 30) return kUnits[v];
  return std::string(kTens[v / 10]) + (v % 10 ? std::string(" y ") + kUnits[v % 10] : "");
}

// 1 to 999; `apocope` says a final one as "un" (before "mil" and "millones").
std::string group(unsigned v, bool apocope) {
  std::string out;
  if (v == 100) return "cien";
  if (v >= 100) out = kHundreds[v / 100];
  const unsigned rest = v % 100;
  if (rest) {
    std::string words = belowHundred(rest);
    if (apocope && rest % 10 == 1 && rest != 11) words = rest == 1 ? "un" : rest == 21 ? "veintiún" : words.substr(0, words.size() - 1);
    out += (out.empty() ? "" : " ") + words;
  }
  return out;
}

const char* const kOrdinalUnits[] = {"", "primero", "segundo", "tercero", "cuarto", "quinto", "sexto", "séptimo", "octavo", "noveno"};
const char* const kOrdinalTens[] = {"", "décimo", "vigésimo", "trigésimo", "cuadragésimo", "quincuagésimo",
                                    "sexagésimo", "septuagésimo", "octogésimo", "nonagésimo"};

std::string ordinal(unsigned v, bool feminine) {
  const auto gender = [&](std::string word) {
    if (feminine && !word.empty()) word.back() = 'a';
    return word;
  };
  if (v == 100) return gender("centésimo");
  if (v == 11) return gender("undécimo");
  if (v == 12) return gender("duodécimo");
  std::string out = v >= 10 ? gender(kOrdinalTens[v / 10]) : "";
  if (v % 10) out += (out.empty() ? "" : " ") + gender(kOrdinalUnits[v % 10]);
  return out;
}

// Whether the masculine ordinal of v ends in "primero" or "tercero", which lose their "o" before a
// masculine noun.
bool shortened(unsigned v) {
  const std::string masculine = ordinal(v, false);
  for (const std::string ending : {"primero", "tercero"}) {
    if (masculine.size() >= ending.size() && masculine.compare(masculine.size() - ending.size(), ending.size(), ending) == 0) return true;
  }
  return false;
}

}  // namespace

Language spanish() {
  Language l;
  l.code = "es";
  l.ratioWord = "a";
  l.rangeJoin = "a";
  l.numbering.widths = {3, 3, 3, 3, 3};
  l.numbering.zero = "cero";
  // Millions are counted in thousands: 10^9 is "mil millones", 10^12 "un billón".
  l.numbering.block = [](unsigned v, std::size_t index, const Above& above) {
    const std::string join = above.any ? " " : "";
    switch (index) {
      case 0: return join + group(v, false);
      case 1: return join + (v == 1 ? std::string("mil") : group(v, true) + " mil");
      case 2: {
        const bool afterThousands = above.any && above.index == 3;
        if (v == 1 && !afterThousands) return join + "un millón";
        return join + group(v, true) + " millones";
      }
      case 3: return join + (v == 1 ? std::string("mil") : group(v, true) + " mil");
      default: return join + (v == 1 ? std::string("un billón") : group(v, true) + " billones");
    }
  };
  l.numbering.zeroBlock = [](std::size_t index, const Above& above) {
    return index == 2 && above.index == 3 ? std::string(" millones") : std::string();
  };
  l.one = "un";
  // "veintiún años", "un año", "treinta y una personas": a count that ends in one agrees with its
  // noun.
  l.counted.masculine = {{"uno", "un"}, {"veintiuno", "veintiún"}};
  l.counted.feminine = {{"uno", "una"}, {"veintiuno", "veintiuna"}};
  // "doscientas pesetas", "mil quinientas hojas", "doscientas mil pesetas": the hundreds agree with
  // the noun wherever they stand.
  for (unsigned h = 2; h <= 9; ++h) {
    const std::string masculine = kHundreds[h];
    l.counted.feminineWithin.emplace_back(masculine, masculine.substr(0, masculine.size() - 2) + "as");
  }
  // So do the thousands that end in one, whether written "21 mil" or "21.000": "veintiuna mil
  // personas", "treinta y una mil", as the hundreds beside them ("doscientas una mil"); the
  // academies admit "veintiún mil personas" too, but only the agreeing form keeps the two
  // spellings of one number alike and the hundreds and the ones in one gender.
  l.counted.feminineWithin.emplace_back("veintiún", "veintiuna");
  l.counted.feminineWithin.emplace_back("un", "una");
  // Nouns not in "-a" are feminine by these endings, each with its plural: "-ie" ("la especie", "la
  // serie"), "-ez" ("la vejez", "la nuez"), "-triz" ("la actriz"), "-ión" after "c", "s", "g", "n"
  // or "x" ("la canción", "la región", "la unión", "la conexión"; "el avión", "el camión" are
  // not), "-dad", "-tad", "-tud", "-umbre", and the Greek "-sis", "-itis" and "-polis", their own
  // plural ("la crisis", "la apendicitis", "la metrópolis"; a plain "-is" is as often the plural
  // of a masculine noun in "-i", "los taxis", so the other Greek feminines in "-is" are listed);
  // the few masculine ones of these endings are listed ("el pie", "el pez", "el análisis").
  l.counted.feminineEndings = {"a",      "as",    "ie",    "ies",    "ez",     "eces",   "triz",   "trices", "ción",
                               "ciones", "sión",  "siones", "gión",  "giones", "nión",   "niones", "xión",   "xiones",
                               "dad",    "dades", "tad",   "tades",  "tud",    "tudes",  "umbre",  "umbres", "sis",
                               "itis",   "polis"};
  // The nouns in "-ma" taken from Greek are masculine ("el sistema", "el dogma", "el síntoma",
  // "el panorama"), told by the endings Greek gave them; the few feminine words of those endings
  // are listed below.
  l.counted.masculineEndings = {"ema", "emas", "grama", "gramas", "gma", "gmas", "isma", "ismas", "asma", "asmas", "oma",
                                "omas", "orama", "oramas", "drama", "dramas",
                                // Nouns of persons of either gender ("el turista", "la turista",
                                // "el pediatra", "el astronauta", "el homicida") and of the
                                // killers of pests ("el insecticida"), masculine where nothing
                                // says a woman is meant.
                                "ista", "istas", "crata", "cratas", "iatra", "iatras", "nauta", "nautas", "ópata", "ópatas",
                                "ólatra", "ólatras", "icida", "icidas"};
  // Masculine nouns in "-a" of no such ending: the Greek ones in "-ta" and the rest, each with its
  // plural (and, as a count above one reads a singular only for a listed noun, common ones of
  // those endings).
  l.counted.masculineNouns = {"problema", "problemas", "programa", "programas", "sistema", "sistemas", "tema", "temas",
                              "idioma", "idiomas", "poema", "poemas", "planeta", "planetas", "cometa", "cometas", "poeta", "poetas", "profeta", "profetas",
                              "atleta", "atletas", "día", "días", "mapa", "mapas", "tranvía", "tranvías", "clima", "climas",
                              "pijama", "pijamas", "trauma", "traumas", "karma", "puma", "pumas", "koala", "koalas",
                              "gorila", "gorilas", "panda", "pandas", "yoga", "vodka", "vodkas", "tequila", "tequilas",
                              "dálmata", "dálmatas", "pirata", "piratas", "autómata", "autómatas", "delta", "deltas", "mil",
                              // nouns of persons of either gender of no such ending
                              "colega", "colegas", "espía", "espías", "idiota", "idiotas", "patriota", "patriotas",
                              "compatriota", "compatriotas", "hipócrita", "hipócritas", "camarada", "camaradas",
                              "políglota", "políglotas",
                              // the masculine nouns in "-sis", "-ie" and "-ez"
                              "análisis", "énfasis", "paréntesis", "oasis", "apocalipsis", "éxtasis", "chasis", "pie",
                              "pies", "pez", "peces", "juez", "jueces", "ajedrez", "jerez", "diez"};
  l.counted.feminineNouns = {"mano", "manos", "foto", "fotos", "moto", "motos", "radio", "radios", "vez", "veces", "flor",
                             "flores", "mujer", "mujeres", "noche", "noches", "gente", "parte", "partes", "clase", "clases",
                             "calle", "calles", "llave", "llaves", "nave", "naves", "nube", "nubes", "fuente", "fuentes",
                             "muerte", "muertes", "suerte", "leche", "carne", "carnes", "sangre", "tarde", "tardes", "torre",
                             "torres", "mente", "mentes", "frase", "frases", "base", "bases", "fase", "fases", "red", "redes",
                             "pared", "paredes", "sed", "ley", "leyes", "imagen", "imágenes", "razón", "razones", "canción",
                             "región", "regiones", "opinión", "opiniones", "piel", "miel", "sal", "cárcel",
                             "señal", "señales", "catedral", "catedrales", "luz", "luces", "voz", "voces", "paz", "cruz",
                             "cruces", "nariz", "raíz", "raíces", "vejez", "niñez", "fe", "ave", "aves", "hache",
                             // common feminine nouns of no feminine ending
                             "clave", "claves", "labor", "labores", "virgen", "vírgenes", "tos", "toses", "pirámide",
                             "pirámides", "catástrofe", "catástrofes", "hélice", "hélices", "nieve", "nieves", "fiebre",
                             "fiebres", "liebre", "liebres", "sede", "sedes", "merced", "mercedes", "salud", "vid", "vides",
                             "hoz", "hoces", "col", "coles", "sien", "sienes", "sartén", "sartenes", "urbe", "urbes",
                             "ubre", "ubres", "plebe", "prole", "índole", "élite", "élites", "gripe", "gripes",
                             "serpiente", "serpientes", "corriente", "corrientes", "madre", "madres", "coliflor",
                             "coliflores", "cohorte", "cohortes", "vertiente", "vertientes", "variante", "variantes",
                             "elipse", "elipses", "hipérbole", "hipérboles", "rebelión", "rebeliones", "res", "reses",
                             "lombriz", "lombrices", "perdiz", "perdices", "codorniz", "codornices", "tribu", "tribus",
                             "vocal", "vocales", "consonante", "consonantes", "sucursal", "sucursales", "postal",
                             "postales", "comezón", "crin", "crines", "hiel", "ingle", "ingles",
                             // Greek feminines in "-is" of no ending above
                             "dermis", "epidermis", "pelvis", "bilis", "sífilis", "glotis", "epiglotis", "mantis",
                             // words of a Greek masculine ending that are not Greek and feminine
                             "crema", "cremas", "yema", "yemas", "gema", "gemas", "quema", "quemas", "flema", "diadema",
                             "diademas", "goma", "gomas", "broma", "bromas", "paloma", "palomas", "loma", "lomas", "toma",
                             "tomas", "carcoma", "maroma", "maromas", "redoma", "redomas", "cataplasma",
                             "cataplasmas",
                             // things in "-ista"
                             "lista", "listas", "pista", "pistas", "vista", "vistas", "revista", "revistas", "entrevista",
                             "entrevistas", "conquista", "conquistas", "reconquista", "reconquistas", "autopista", "autopistas", "arista",
                             "aristas", "amatista", "amatistas"};
  // "1 o 2 plazas" -> "una o dos plazas", "de 1 a 2 horas" -> "de una a dos horas".
  l.counted.joins = {"o", "ó", "u", "y", "a"};
  l.counted.joinedMasculineAsCounted = true;  // "uno o dos días"
  // Nouns a number after them labels ("capítulo 1 sección 2").
  l.counted.labelNouns = {"capítulo", "artículo", "apartado", "párrafo", "página", "sección", "parte", "título", "tomo",
                          "volumen", "número", "línea", "figura", "tabla", "anexo", "paso", "nivel", "acto", "escena",
                          "lección", "ejercicio", "pregunta", "punto", "temporada", "episodio", "versión", "sala",
                          "habitación", "puerta", "andén", "vía", "planta", "piso", "aula", "fila", "asiento", "grupo",
                          "nota", "libro", "inciso", "cláusula", "clase", "etapa",
                          // lines, flights and teams named by their number ("el autobús 21", "el equipo 1")
                          "autobús", "bus", "tranvía", "tren", "vuelo", "equipo"};
  l.counted.labelledAfterArticles = {"el", "la", "los", "las", "del", "al"};
  // A word in "-ó" is a finite verb's past ("El 1 ganó", "El coche 1 llegó"), but for the nouns listed.
  l.counted.verbEndings = {"ó"};
  l.counted.masculineNouns.insert(l.counted.masculineNouns.end(), {"dominó", "buró", "rondó", "landó", "plató", "gigoló"});
  l.counted.notNouns = {"a", "al", "de", "del", "y", "e", "o", "u", "ni", "que", "en", "con", "por", "para", "sin", "sobre",
                        "entre", "hasta", "desde", "hacia", "según", "contra", "tras", "es", "son", "era", "eran", "fue",
                        "fueron", "será", "serán", "está", "están", "estaba", "estaban", "hay", "ha", "han", "había",
                        "habían", "más", "menos", "como", "pero", "sino", "si", "no", "ya", "se", "lo", "la", "los",
                        "las", "el", "le", "les", "me", "te", "nos", "os", "su", "sus", "mi", "mis", "tu", "tus", "un",
                        "una", "unos", "unas", "pues", "después", "antes", "además", "entonces", "apenas", "casi",
                        "cuando", "donde", "aunque", "porque", "mientras", "vs"};
  // "una gran idea", "veintiuna grandes ciudades", "un buen día": the adjectives that stand before
  // a noun, the gender shown by their ending ("buena") or left to the noun ("gran").
  l.counted.masculineAdjectives = {"buen", "buenos", "mal", "malos", "primer", "primeros", "nuevo", "nuevos", "viejo",
                                   "viejos", "pequeño", "pequeños", "último", "últimos", "antiguo", "antiguos",
                                   "bonito", "bonitos", "hermoso", "hermosos", "largo", "largos", "verdadero",
                                   "verdaderos", "mismo", "mismos", "cierto", "ciertos", "solo", "solos", "extraño",
                                   "extraños", "auténtico", "auténticos", "buenísimo", "buenísimos"};
  l.counted.feminineAdjectives = {"buena", "buenas", "mala", "malas", "primera", "primeras", "nueva", "nuevas", "vieja",
                                  "viejas", "pequeña", "pequeñas", "última", "últimas", "antigua", "antiguas", "bonita",
                                  "bonitas", "hermosa", "hermosas", "larga", "largas", "verdadera", "verdaderas",
                                  "misma", "mismas", "cierta", "ciertas", "sola", "solas", "extraña", "extrañas",
                                  "auténtica", "auténticas", "buenísima", "buenísimas",
                                  // of a stressed "a" ("una alta montaña", never "un alta")
                                  "alta", "altas", "amplia", "amplias", "ancha", "anchas", "ardua", "arduas", "áspera",
                                  "ásperas", "árida", "áridas"};
  // "un águila", "un aula", "un hacha": the masculine one before a feminine noun of a stressed "a",
  // but for women and the names of letters ("una árbitra", "una hache").
  l.counted.masculineOneBeforeStressedA = true;
  l.counted.stressedAWomen = {"árbitra", "hache", "alfa"};
  // "mil" written after a count stands between it and the noun as an adjective that shows no
  // gender does ("doscientas mil pesetas").
  l.counted.adjectives = {"mil", "gran", "grande", "grandes", "mejor", "mejores", "peor", "peores", "pobre", "pobres", "breve",
                          "breves", "enorme", "enormes", "simple", "simples", "increíble", "increíbles", "excelente",
                          "excelentes", "joven", "jóvenes", "triste", "tristes", "doble", "dobles"};
  // "doscientas coma cinco toneladas", "una coma cinco horas"; "uno coma cinco kilómetros".
  l.counted.decimalsAgree = true;
  l.scaleWords = {"millón", "millones", "billón", "billones"};
  l.ofWord = "de";
  l.minus = "menos";
  l.groupMarks = {"."};
  l.decimalMarks = ",";
  l.decimalWord = "coma";
  l.fractionAsNumber = true;
  l.digitNames = {"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
  l.fraction = fractionWords(l.one, l.digitNames,
                             {{"medio", "medios"}, {"tercio", "tercios"}, {"cuarto", "cuartos"}, {"quinto", "quintos"},
                              {"sexto", "sextos"}, {"séptimo", "séptimos"}, {"octavo", "octavos"}, {"noveno", "novenos"},
                              {"décimo", "décimos"}});
  l.ordinals = [](unsigned v) {
    const std::string n = std::to_string(v);
    std::vector<std::pair<std::string, std::string>> forms;
    for (const char* mark : {"º", ".º", "°", ".°"}) forms.emplace_back(n + mark, ordinal(v, false));
    for (const char* mark : {"ª", ".ª"}) forms.emplace_back(n + mark, ordinal(v, true));
    // "primero" and "tercero" lose their "o" before a masculine noun, and the ordinal written with
    // "er" is that short form ("el 1.er piso" -> "el primer piso", "el 23.er aniversario").
    if (shortened(v)) {
      const std::string masculine = ordinal(v, false);
      for (const char* mark : {"er", ".er"}) forms.emplace_back(n + mark, masculine.substr(0, masculine.size() - 1));
    }
    return forms;
  };
  // The ordinals of the other marks take that short form before a masculine noun too.
  for (unsigned v = 1; v <= 100; ++v) {
    if (!shortened(v)) continue;
    const std::string said = ordinal(v, false);
    for (const char* mark : {"º", ".º", "°", ".°"}) l.ordinalsBeforeMasculine.emplace_back(std::to_string(v) + mark, said.substr(0, said.size() - 1));
  }
  l.currencies = {{{"€", "EUR"}, "euro", "euros", "céntimo", "céntimos"},
                  {{"$", "USD", "US$"}, "dólar", "dólares", "centavo", "centavos"},
                  {{"£", "GBP"}, "libra", "libras", "penique", "peniques"},
                  {{"MXN"}, "peso", "pesos", "centavo", "centavos"},
                  {{"CHF"}, "franco suizo", "francos suizos", "céntimo", "céntimos"},
                  {{"¥", "JPY"}, "yen", "yenes", "sen", "sen"},
                  {{"₹", "INR"}, "rupia", "rupias", "paisa", "paisas"},
                  {{"₩", "KRW"}, "won", "wones", "chon", "chones"},
                  {{"₧"}, "peseta", "pesetas", "céntimo", "céntimos"},
                  {{"₡"}, "colón", "colones", "céntimo", "céntimos"}};
  l.moneyScales = {{{"millón", "millones", "M"}, "millón", "millones"}, {{"billón", "billones"}, "billón", "billones"}};
  l.moneyJoin = "con";
  l.units = {{{"km"}, "kilómetro", "kilómetros"},       {{"m"}, "metro", "metros"},
             {{"cm"}, "centímetro", "centímetros"},     {{"mm"}, "milímetro", "milímetros"},
             {{"kg"}, "kilogramo", "kilogramos"},       {{"g"}, "gramo", "gramos"},
             {{"mg"}, "miligramo", "miligramos"},       {{"l"}, "litro", "litros"},
             {{"ml"}, "mililitro", "mililitros"},       {{"km/h"}, "kilómetro por hora", "kilómetros por hora"},
             {{"h"}, "hora", "horas"},                  {{"min"}, "minuto", "minutos"},
             {{"s"}, "segundo", "segundos"},            {{"°C", "ºC"}, "grado centígrado", "grados centígrados"},
             {{"%"}, "por ciento", "por ciento"},       {{"m²", "m2"}, "metro cuadrado", "metros cuadrados"},
             {{"m³", "m3"}, "metro cúbico", "metros cúbicos"},
             {{"ha"}, "hectárea", "hectáreas"},         {{"t"}, "tonelada", "toneladas"},
             {{"GB"}, "gigabyte", "gigabytes"},         {{"MB"}, "megabyte", "megabytes"},
             {{"kWh"}, "kilovatio hora", "kilovatios hora"}};
  l.day = [](unsigned d) { return d == 1 ? std::string("primero") : group(d, false); };
  l.months = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
  for (const auto& m : l.months) l.monthSigns.push_back({m});
  l.monthSigns[8].push_back("setiembre");
  l.year = [spell = l.numbering](unsigned y) { return lang::spell(spell, y); };
  l.dateMarks = "/-.";
  l.dayMonthJoin = " de ";
  l.monthYearJoin = " de ";
  // "a las 10:30": the article is the writer's; the hours are feminine ("las veintiuna").
  l.hours = [](unsigned h, bool) {
    return h == 0 ? std::string("cero") : h == 1 ? std::string("una") : h == 21 ? std::string("veintiuna") : group(h, false);
  };
  // "14:30:15" -> "catorce y treinta y quince segundos"; no minutes said before seconds alone.
  l.minutes = [](unsigned m) { return m == 0 ? std::string() : "y " + group(m, false); };
  l.seconds = [](unsigned s) { return "y " + group(s, true) + (s == 1 ? " segundo" : " segundos"); };
  l.hourSigns = {"h"};
  // The hours are said without "horas", so "5 h" alone is five hours ("Ver 5 h", "2 h 30 min").
  l.hourAloneIsATime = false;
  l.pointedTimes = Language::PointedTimes::kAlways;  // "a las 8.30", "A las 20.15 h."
  l.plusWord = "más";
  // Emergency and telephone numbers after a word of calling are said digit by digit ("llama al 112"
  // -> "llama al uno uno dos", "mi número es 612 345 678").
  l.digitCues = {"teléfono", "tel.", "móvil", "fax", "mi número", "tu número", "su número", "número de teléfono", "número de móvil",
                 "llama al", "llame al", "llamar al", "llamen al", "llamad al", "marca el", "marque el", "marcar el", "marquen el"};
  l.digitCueJoins = {"es"};
  // Words before which numbers with ":" or a dash are a ratio or a score: a scale, a ratio, a
  // mixture, and the verbs and nouns of a game's result ("Escala 1:50", "Mezclar 1:10", "ganó
  // 3-1").
  l.ratioCues = {"escala", "proporción", "relación", "razón", "mezclar", "mezcle", "mezcla", "diluir", "diluya", "diluido",
                 "diluida", "ganó", "gana", "ganaron", "ganan", "venció", "vence", "derrotó", "empató", "resultado",
                 "marcador",
                 // with the preposition that names the ratio ("una escala de 1:50")
                 "escala de", "proporción de", "relación de", "razón de", "resultado de", "marcador de",
                 // a match's end, and the result with its verb or mark ("terminó 2-1", "El resultado fue 2-1")
                 "terminó", "terminaron", "acabó", "acabaron", "empataron", "resultado fue", "resultado final", "resultado final fue",
                 "marcador final", "marcador final:", "resultado:", "marcador:"};
  // Every number in fixed lines' own groups: "91 234 56 78".
  l.groupedNumbers = {{{"8", "9"}, {2, 3, 2, 2}}};
  // Every number has nine digits, mobiles from 6 and 7, fixed lines from 8 and 9.
  l.unzeroedNumbers = {{{"6", "7", "8", "9"}, 9}};
  return l;
}

}  // namespace textnorm::grammars::lang
