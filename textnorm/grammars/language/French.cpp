/*
 * Builds the record that tells the number reader how French writes and says numbers, dates, times,
 * money and units. The helpers at the top build on each other: belowHundred names the last two
 * digits, group adds the hundreds, and ordinal reshapes what group returns. The function at the
 * end wraps them in small callbacks for scales, days, hours and the like, and fills word lists
 * that settle whether a final "un" becomes "une". Some steps depend on earlier ones: the numbering
 * must be complete before the year callback copies it, and the digit names and months must be set
 * before the fields derived from them. The tables are constant, so no state is shared between
 * calls.
 */
#include "textnorm/grammars/language/Languages.h"

namespace textnorm::grammars::lang {
namespace {

// The nouns Debian's French dictionary gives one gender alone (tools/make_fr_noun_genders.py).
const char* const kDictionaryFeminine[] = {
#include "textnorm/grammars/language/FrenchFeminineNouns.inc"
};
// The included text becomes the body of the array's initializer, so it may hold only string
// literals separated by commas.
const char* const kDictionaryMasculine[] = {
#include "textnorm/grammars/language/FrenchMasculineNouns.inc"
};

// The index is the value, from 0 to 19. Entry 0 is empty, so a zero digit adds no word.
const char* const kUnits[] = {"", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix",
                              "onze", "douze", "treize", "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
// Indexed by the tens digit and ends at 6: belowHundred returns for 70, 80 and 90 before it
// reaches this table. Entries 0 and 1 are placeholders, since numbers below 20 come from kUnits.
const char* const kTens[] = {"", "", "vingt", "trente", "quarante", "cinquante", "soixante"};

// 1 to 99; `last` adds the plural "s" of "quatre-vingts" when nothing follows in the number.
std::string belowHundred(unsigned v, bool last) {
  if (v < 20) return kUnits[v];
  const unsigned tens = v / 10, ones = v % 10;
  // The seventies and nineties have no tens word of their own: they count on from 60 and 80 with
  // the words for 10 to 19. So 75 is "soixante" and kUnits[15], "soixante-quinze", and 99 is
  // "quatre-vingt" and kUnits[19], "quatre-vingt-dix-neuf".
  if (tens == 7 || tens == 9) {
    const std::string head = tens == 7 ? "soixante" : "quatre-vingt";
    const unsigned rest = 10 + ones;
    // Only 71 takes "et": "soixante et onze", but "quatre-vingt-onze" for 91.
    return head + (tens == 7 && ones == 1 ? " et " : "-") + kUnits[rest];
  }
  // 80 has its "s" only when nothing follows: "quatre-vingts", but "quatre-vingt mille" and
  // "quatre-vingt-trois". 81 takes a hyphen, not "et". The std::string around the unit makes "+"
  // join text, as two C strings cannot be added.
  if (tens == 8) return ones == 0 ? (last ? "quatre-vingts" : "quatre-vingt") : "quatre-vingt-" + std::string(kUnits[ones]);
  if (ones == 0) return kTens[tens];
  // The other tens take "et" before one and a hyphen before the rest: "vingt et un",
  // "quarante-deux".
  return std::string(kTens[tens]) + (ones == 1 ? " et " : "-") + kUnits[ones];
}

// 1 to 999; `last` when the group ends the number or precedes "millions" (not "mille").
std::string group(unsigned v, bool last) {
  // v must stay below 1000, because the hundreds digit indexes kUnits. For 0 both parts are
  // skipped and the result is empty, so callers that can meet zero treat it themselves.
  const unsigned hundreds = v / 100, rest = v % 100;
  std::string out;
  if (hundreds) {
    // One hundred is plain "cent", never "un cent".
    out = hundreds == 1 ? "cent" : std::string(kUnits[hundreds]) + " cent";
    // "cent" takes its plural "s" only when multiplied and final: 200 is "deux cents", 201 is
    // "deux cent un", and 200 000 is "deux cent mille" because the thousands pass `last` as false.
    if (hundreds > 1 && rest == 0 && last) out += "s";
  }
  // `last` is handed on, so the "s" of "quatre-vingts" follows the same rule inside a larger
  // group: 280 gives "deux cent quatre-vingts" at the end of a number and "deux cent quatre-vingt"
  // before "mille".
  if (rest) out += (out.empty() ? "" : " ") + belowHundred(rest, last);
  return out;
}

// Derives the ordinal from the cardinal's spelling, for 1 to 999. Only 1 alone is irregular: 21
// goes through the general path and gives "vingt et unième".
std::string ordinal(unsigned v) {
  if (v == 1) return "premier";
  // Asks for the form without a plural "s", since the suffix is glued on: 80 must give
  // "quatre-vingtième" and 200 "deux centième".
  std::string cardinal = group(v, false);
  // A final mute "e" drops before the suffix: "quatre" gives "quatrième", "trente" gives
  // "trentième".
  if (cardinal.size() >= 1 && cardinal.back() == 'e') cardinal.pop_back();
  // The length is checked first because size() is unsigned: for "six" or "dix", size() - 4 would
  // wrap to a huge position and compare would throw. Matching the end rather than the whole word
  // covers 25 and 105 as well as 5.
  if (cardinal.size() >= 4 && cardinal.compare(cardinal.size() - 4, 4, "cinq") == 0) return cardinal + "uième";
  // The "f" is cut and "v" takes its place: "neuf" gives "neuvième", "dix-neuf" gives
  // "dix-neuvième".
  if (cardinal.size() >= 4 && cardinal.compare(cardinal.size() - 4, 4, "neuf") == 0) return cardinal.substr(0, cardinal.size() - 1) + "vième";
  return cardinal + "ième";
}

}  // namespace

// Returns a record that stands on its own: the callbacks capture nothing, except the year's, which
// holds its own copy of the numbering.
Language french() {
  Language l;
  l.code = "fr";
  l.ratioWord = "à";
  l.rangeJoin = "à";
  l.elisions = true;
  // Five groups of three digits, enough for numbers below 10 to the 15th. The block callback's
  // scale tables have one entry per group, so another width needs another entry in both.
  l.numbering.widths = {3, 3, 3, 3, 3};
  l.numbering.zero = "zéro";
  // Says one group of three digits; index 0 is the lowest, 1 the thousands, 2 the millions. v
  // should be above zero, as group returns nothing for 0 and a bare scale word would remain. The
  // leading space appears only when a higher group has been said. 2 001 200 is thus "deux
  // millions", " mille" and " deux cents".
  l.numbering.block = [](unsigned v, std::size_t index, const Above& above) {
    const std::string join = above.any ? " " : "";
    // The first two entries are never read, because the units and thousands return before the
    // tables are used.
    static const char* const kOne[] = {"", "", "million", "milliard", "billion"};
    static const char* const kMany[] = {"", "", "millions", "milliards", "billions"};
    if (index == 0) return join + group(v, true);
    // "mille" is invariable and takes no "un": 1000 is "mille", 2000 "deux mille", 80 000
    // "quatre-vingt mille".
    if (index == 1) return join + (v == 1 ? std::string("mille") : group(v, false) + " mille");
    // From a million up the scale word is a noun: it takes "un" and a plural, and "cent" or
    // "vingt" before it keeps its "s", hence `last` true: "un million", "deux cents millions".
    return join + (v == 1 ? std::string("un ") + kOne[index] : group(v, true) + " " + kMany[index]);
  };
  // "une fille", "vingt et une filles", "un garçon": a count that ends in one agrees with its
  // noun, whose gender is told from the endings French grammars give as feminine and masculine
  // and the exceptions they name; each word in the singular and the plural.
  l.counted.masculine = {{"un", "un"}};
  l.counted.feminine = {{"un", "une"}};
  // Returns the given words followed by their plurals, so one list matches both numbers. Words
  // must not be empty, since the last character is read.
  const auto withPlurals = [](std::vector<std::string> words) {
    // The count is taken before the loop grows the vector; without it the loop would go on to the
    // plurals just added.
    const std::size_t singular = words.size();
    for (std::size_t i = 0; i < singular; ++i) {
      const char last = words[i].back();
      // Words in "s", "x" or "z" are their own plural and are not repeated. Those in "au" take "x"
      // ("eau", "eaux"), the rest "s". The test looks at the last byte, which also works for an
      // accented letter: "clé" ends in none of the three and gives "clés".
      if (last != 's' && last != 'x' && last != 'z') words.push_back(words[i] + (words[i].size() > 2 && words[i].compare(words[i].size() - 2, 2, "au") == 0 ? "x" : "s"));
    }
    return words;
  };
  // These endings also fit some masculine nouns: "musée" ends in "ée", "stade" in "ade", "silence"
  // in "ence". Those stand in masculineNouns, so a new ending here calls for a look at its
  // masculine exceptions.
  l.counted.feminineEndings = withPlurals({"tion", "sion", "xion", "aison", "té", "ette", "elle", "esse", "ence", "ance", "ure",
                                           "ude", "ade", "ée", "ie", "ine", "ise", "ière", "euse", "trice", "ille", "onne", "ode", "ose", "ule", "ite", "ole",
                                           "ue", "ique", "aque", "oque", "èque", "ace", "asse", "èce", "ante", "ente", "ande",
                                           "ende", "onde", "aise", "ouse", "tte", "enne", "erre", "gion", "nion", "tié",
                                           "alle", "ache", "ouche", "anse", "ense", "onse", "ause", "upe", "mpe", "mbe",
                                           "ource", "ourse"});
  // These overlap the feminine endings: "catalogue" ends in "logue" and in "ue", and "ique"
  // contains "que". Check a change to either list against the other.
  l.counted.masculineEndings = withPlurals({"que", "logue"});
  // "kilowattheure" is here for its feminine-looking "ure"; it is also the word the units below
  // give for "kWh".
  l.counted.masculineNouns = withPlurals({"musée", "lycée", "trophée", "mausolée", "apogée", "génie", "parapluie", "incendie",
                                          "côté", "comité", "été", "pâté", "traité", "député", "stade", "grade", "silence",
                                          "magazine", "squelette", "cimetière", "derrière", "gorille", "vaudeville",
                                          "kilowattheure", "domaine", "pétrole", "symbole", "monopole", "protocole", "module",
                                          "véhicule", "crépuscule", "scrupule", "site", "rite", "mérite", "satellite",
                                          "termite", "gîte", "mille", "espace", "palace", "monde", "malaise", "verre",
                                          "tonnerre", "lierre", "parterre", "intervalle", "panache", "moustique",
                                          "cantique", "portique", "plastique", "lexique", "graphique", "chèque",
                                          "renne"});
  // Holds nouns that no ending above covers ("main", "nuit", "page") beside some that one does
  // ("place", "rue"). Some, such as "page", "ligne" and "porte", are label nouns as well, so a
  // number after them need not count anything.
  l.counted.feminineNouns = withPlurals({"main", "fin", "mer", "part", "nuit", "fois", "voix", "croix", "paix", "loi", "foi",
                                         "forêt", "dent", "mort", "souris", "tour", "fleur", "peur", "couleur", "chaleur",
                                         "valeur", "douleur", "odeur", "faveur", "page", "plage", "image", "cage", "nage",
                                         "rage", "eau", "peau", "chair", "cour", "clé", "fourmi", "vis", "brebis", "jument",
                                         "chanson", "leçon", "façon", "rançon", "boisson", "femme", "pomme", "table",
                                         "langue", "rue", "vue", "porte", "chambre", "ligne", "carte", "lettre", "minute",
                                         "seconde", "robe", "faim", "soif", "noix", "toux", "glace", "place", "face",
                                         "classe", "tasse", "cause", "chose", "guerre", "terre", "pierre", "histoire",
                                         "mémoire", "victoire", "gloire",
                                         // women and female animals whose ending tells nothing
                                         "sœur", "mère", "dame", "chèvre", "biche", "cane",
                                         // the nouns in "-eur" that name a quality or a feeling, not a doer
                                         "longueur", "largeur", "hauteur", "profondeur", "épaisseur", "grandeur", "lueur",
                                         "rumeur", "humeur", "saveur", "vapeur", "erreur", "horreur", "terreur", "fureur",
                                         "splendeur", "douceur", "lenteur", "ardeur", "pâleur", "blancheur", "fraîcheur",
                                         "rougeur", "minceur", "ampleur", "sueur", "stupeur", "frayeur", "liqueur",
                                         "vigueur", "rigueur", "teneur", "senteur", "lourdeur", "rondeur", "froideur",
                                         // short forms of feminine words
                                         "radio", "photo", "moto", "auto", "météo", "vidéo", "info", "promo", "expo",
                                         // other endings
                                         "prison", "cloison", "trahison", "guérison", "toison", "moisson", "cuisson",
                                         "colère", "sphère", "atmosphère", "misère", "panthère", "galère",
                                         "grève", "fève", "sève", "trêve", "clef", "nef", "plupart", "dot", "tribu",
                                         "vertu", "villa", "pizza", "caméra", "véranda", "vodka", "chaîne", "forme",
                                         "ferme", "arme", "larme", "alarme", "flamme", "somme", "gomme", "lèvre",
                                         "fièvre", "poche", "roche", "cloche", "force", "écorce", "sauce",
                                         "puce", "plume", "brume", "coutume", "niche", "affiche", "équipe"});
  // "une livre sterling", "vingt et une livres sterling": a "livre" alone is a book, the pound
  // sterling is named in full (the sign "£" is the pound as well).
  for (const char* pound : {"livre sterling", "livres sterling"}) l.counted.feminineNouns.push_back(pound);
  // "1 ou 2 pommes" -> "une ou deux pommes", "1 à 2 heures" -> "une à deux heures".
  l.counted.joins = {"ou", "et", "à"};
  // Past the endings and the lists, the nouns of the dictionary whose ending misleads
  // ("perdrix", "brebis", "squelette").
  l.counted.dictionaryFeminine.assign(std::begin(kDictionaryFeminine), std::end(kDictionaryFeminine));
  l.counted.dictionaryMasculine.assign(std::begin(kDictionaryMasculine), std::end(kDictionaryMasculine));
  // Nouns a number after them labels ("chapitre 1 section 2").
  l.counted.labelNouns = {"chapitre", "article", "alinéa", "paragraphe", "page", "section", "partie", "titre", "tome",
                          "volume", "numéro", "ligne", "figure", "tableau", "annexe", "étape", "niveau", "acte", "scène",
                          "leçon", "exercice", "question", "point", "saison", "épisode", "version", "salle", "chambre",
                          "porte", "quai", "voie", "bus", "étage", "classe", "groupe", "rang", "siège", "bureau", "livre", "note",
                          "clause"};
  // Words a number stands before without counting them.
  l.counted.notNouns = {"à", "au", "aux", "de", "du", "des", "et", "ou", "où", "en", "par", "pour", "sur", "sous", "dans",
                        "avec", "sans", "chez", "vers", "entre", "contre", "selon", "après", "avant", "est", "sont",
                        "était", "étaient", "sera", "seront", "a", "ont", "avait", "y", "ne", "pas", "plus", "moins", "que",
                        "qui", "le", "la", "les", "l", "un", "une", "se", "ce", "ces", "mais", "si", "on", "il", "elle",
                        "ils", "elles", "nous", "vous", "je", "tu", "me", "te", "lui", "leur", "leurs", "son", "sa", "ses",
                        "mon", "ma", "mes", "ton", "ta", "tes", "notre", "votre", "puis", "donc", "car", "comme", "quand",
                        "fait", "font", "vs"};
  // "une petite fille", "un grand garçon", "vingt et une belles maisons": the adjectives that
  // stand before a noun, the gender shown by their form ("petite") or left to the noun ("jeune").
  l.counted.masculineAdjectives = withPlurals({"petit", "grand", "bon", "beau", "vieux", "nouveau", "joli", "gros",
                                               "mauvais", "long", "haut", "premier", "dernier", "seul", "vrai",
                                               "meilleur", "gentil", "faux"});
  // Added without withPlurals, because these forms exist in the singular only: the plurals are
  // "beaux", "vieux" and "nouveaux", which the list above already yields.
  for (const char* beforeVowel : {"bel", "vieil", "nouvel"}) l.counted.masculineAdjectives.push_back(beforeVowel);
  l.counted.feminineAdjectives = withPlurals({"petite", "grande", "bonne", "belle", "vieille", "nouvelle", "jolie",
                                              "grosse", "mauvaise", "longue", "haute", "première", "dernière", "seule",
                                              "vraie", "meilleure", "gentille", "fausse"});
  l.counted.adjectives = withPlurals({"jeune", "autre", "même", "brave", "drôle", "simple", "pauvre", "vaste", "énorme",
                                      "immense", "large", "double", "sale"});
  // French joins these nouns to what they count with "de" ("deux millions de dollars"). "mille"
  // takes none ("mille dollars") and is not in the list.
  l.scaleWords = {"million", "millions", "milliard", "milliards", "billion", "billions"};
  l.ofWord = "de";
  l.minus = "moins";
  // The point groups digits and the comma opens the decimals, the reverse of English: "1.234,5" is
  // one thousand two hundred thirty-four and a half.
  l.groupMarks = {"\xE2\x80\xAF", "\xC2\xA0", " ", "."};
  l.decimalMarks = ",";
  l.decimalWord = "virgule";
  l.fractionAsNumber = true;
  // The position is the digit, so the ten names must stay in order from zero. They must be set
  // before the fraction words, which take them as an argument.
  l.digitNames = {"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"};
  // The pairs carry no denominator, so their position alone gives it: halves first, tenths ninth.
  // Each is the singular and the plural, with "tiers" the same in both.
  l.fraction = fractionWords("un", l.digitNames,
                             {{"demi", "demis"}, {"tiers", "tiers"}, {"quart", "quarts"}, {"cinquième", "cinquièmes"},
                              {"sixième", "sixièmes"}, {"septième", "septièmes"}, {"huitième", "huitièmes"},
                              {"neuvième", "neuvièmes"}, {"dixième", "dixièmes"}});
  // Lists each written form of the ordinal with what is said for it. Only 1 has a feminine of its
  // own, told by its mark: "1er" is "premier", "1re" is "première". The others serve both genders:
  // "2e" and "2ème" are both "deuxième". v keeps to the range of ordinal, 1 to 999.
  l.ordinals = [](unsigned v) {
    const std::string n = std::to_string(v);
    std::vector<std::pair<std::string, std::string>> forms;
    if (v == 1) {
      for (const char* mark : {"er", "ᵉʳ"}) forms.emplace_back(n + mark, "premier");
      for (const char* mark : {"re", "ère"}) forms.emplace_back(n + mark, "première");
      return forms;
    }
    for (const char* mark : {"e", "ème", "ᵉ"}) forms.emplace_back(n + mark, ordinal(v));
    return forms;
  };
  // A row holds the written signs, the unit for one and for many, then the smaller unit for one
  // and for many. Only the pound adds a full name, the same "livre sterling" that feminineNouns
  // lists; "roupie" is feminine by its ending "ie".
  l.currencies = {{{"€", "EUR"}, "euro", "euros", "centime", "centimes"},
                  {{"$", "USD", "US$"}, "dollar", "dollars", "cent", "cents"},
                  {{"£", "GBP"}, "livre", "livres", "penny", "pence", "livre sterling"},
                  {{"CHF"}, "franc", "francs", "centime", "centimes"},
                  {{"¥", "JPY"}, "yen", "yens", "sen", "sens"},
                  {{"₹", "INR"}, "roupie", "roupies", "paisa", "paisas"},
                  {{"₩", "KRW"}, "won", "wons", "chon", "chons"}};
  // The abbreviations "M", "Md", "Mds" and "Mrd" are listed only here, for amounts of money;
  // scaleWords has just the words in full.
  l.moneyScales = {{{"million", "millions", "M"}, "million", "millions"},
                   {{"milliard", "milliards", "Md", "Mds", "Mrd"}, "milliard", "milliards"},
                   {{"billion", "billions"}, "billion", "billions"}};
  l.moneyJoin = "et";
  // Both forms are written out because the plural is not always a final "s": "kilomètres par
  // heure" changes its first word, "mètres carrés" both, "pour cent" neither. "h" is not among the
  // signs, as it marks the hour of a time below.
  l.units = {{{"km"}, "kilomètre", "kilomètres"},      {{"m"}, "mètre", "mètres"},
             {{"cm"}, "centimètre", "centimètres"},    {{"mm"}, "millimètre", "millimètres"},
             {{"kg"}, "kilogramme", "kilogrammes"},    {{"g"}, "gramme", "grammes"},
             {{"mg"}, "milligramme", "milligrammes"},  {{"l", "L"}, "litre", "litres"},
             {{"ml", "mL"}, "millilitre", "millilitres"}, {{"km/h"}, "kilomètre par heure", "kilomètres par heure"},
             {{"min"}, "minute", "minutes"},           {{"s"}, "seconde", "secondes"},
             {{"°C"}, "degré Celsius", "degrés Celsius"}, {{"%"}, "pour cent", "pour cent"},
             {{"m²", "m2"}, "mètre carré", "mètres carrés"},
             {{"m³", "m3"}, "mètre cube", "mètres cubes"}, {{"ha"}, "hectare", "hectares"},
             {{"t"}, "tonne", "tonnes"},               {{"Go"}, "gigaoctet", "gigaoctets"},
             {{"Mo"}, "mégaoctet", "mégaoctets"},      {{"kWh"}, "kilowattheure", "kilowattheures"}};
  // Only the first of the month is an ordinal: "premier mai", but "deux mai".
  l.day = [](unsigned d) { return d == 1 ? std::string("premier") : group(d, true); };
  l.months = {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre", "décembre"};
  // Gives each month one written sign, its full name, in the same order as the months, so both
  // lists share an index.
  for (const auto& m : l.months) l.monthSigns.push_back({m});
  // The numbering is copied into the callback, since a reference to the local record would dangle
  // after the return. The copy is made here, so later changes to l.numbering would not reach
  // years. The capture's name hides the function spell, hence the lang:: prefix. 1999 gives "mille
  // neuf cent quatre-vingt-dix-neuf".
  l.year = [spell = l.numbering](unsigned y) { return lang::spell(spell, y); };
  l.dateMarks = "/.-";
  l.dayMonthJoin = " ";
  l.monthYearJoin = " ";
  l.hours = [](unsigned h, bool) {
    // group returns an empty string for 0, so midnight needs its own words.
    if (h == 0) return std::string("zéro heure");
    // "heure" is feminine, and from 0 to 23 only 1 and 21 end in "un", so those two are spelled
    // out. The noun is singular for 1 alone: "vingt et une heures".
    return (h == 1 ? std::string("une") : h == 21 ? std::string("vingt et une") : group(h, true)) + (h == 1 ? " heure" : " heures");
  };
  // "14:30:15" -> "quatorze heures trente et quinze secondes"; no minutes said before seconds alone.
  l.minutes = [](unsigned m) { return m == 0 ? std::string() : group(m, true); };
  l.seconds = [](unsigned s) {
    const std::string count = group(s, true);
    // "seconde" is feminine too; testing the end of the words covers 1, 21, 31, 41 and 51 at once,
    // while 11, "onze", is left alone. So 21 gives "et vingt et une secondes". The length check
    // keeps the start position from wrapping on a short count.
    return "et " + count + (count.size() >= 2 && count.compare(count.size() - 2, 2, "un") == 0 ? "e" : "") + (s == 1 ? " seconde" : " secondes");
  };
  l.hourSigns = {"h", "H"};
  l.plusWord = "plus";
  l.telephonePairs = true;
  // Words before which numbers with ":" or a dash are a ratio or a score: a scale, a ratio, a
  // mixture, and the verbs and nouns of a game's result ("à l'échelle 1:50", "Diluer 1:10", "a
  // gagné 3-1").
  l.ratioCues = {"échelle", "rapport", "ratio", "proportion", "diluer", "diluez", "dilué", "diluée", "mélanger", "mélangez",
                 "gagné", "gagne", "battu", "bat", "emporte", "score",
                 // with the preposition that names the ratio ("une échelle de 1:50")
                 "échelle de", "rapport de", "ratio de", "proportion de", "score de",
                 // a match's end, and the result with its mark ("s'est terminé 2-1", "Score final : 2-1")
                 "terminé", "terminée", "nul", "score final", "score final :", "score final:", "score :", "score:"};
  // A toll-free or shared-cost number with its zero apart: "0 800 123 456".
  l.groupedNumbers = {{{"0"}, {1, 3, 3, 3}}};
  return l;
}

}  // namespace textnorm::grammars::lang
