/*
 * Tells which part a single word can play around a noun in English, Spanish, French or German,
 * from fixed word lists and, for English and German adjectives, from the way the word is built.
 * The public tests compare in lower case and pick a list by language code, answering false where
 * the language has none; only a German adjective must already be in lower case. They build on each
 * other: is_function_word asks is_determiner and is_quantifier, and the English adjective test
 * asks is_function_word before its dictionary. The lists are constant, so calls need no order. A
 * word may pass several tests ("so" links clauses and grades adjectives), so the order of a
 * caller's questions matters.
 */
#include "textnorm/core/Determiner.h"

#include "platform/text/Unicode.h"
#include "textnorm/core/WordList.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace textnorm {
namespace {

// Words that are also object pronouns or answers ("her", "that", "no") are left out: before a
// spoken mark they end a clause ("I told her period").
constexpr std::string_view kEnglish[] = {
    "the", "a", "an", "this", "these", "those", "my", "your", "his", "its", "our", "their",
    "each", "every", "another", "whose", "which"};
// Each gender and number has its own entry, since no ending is taken off a determiner. Entries
// here and in the other lists must be in lower case, because the word is lowered before it is
// compared: an entry with a capital would match nothing.
constexpr std::string_view kSpanish[] = {
    "el",   "la",   "los",    "las",     "un",   "una",   "unos",  "unas",     "este",     "esta",    "estos",
    "estas", "ese", "esa",    "esos",    "esas", "aquel", "aquella", "mi",     "mis",      "tu",      "tus",
    "su",   "sus",  "nuestro", "nuestra", "vuestro", "vuestra", "cada", "otro",  "otra",     "ningún",  "ninguna",
    "algún", "alguna", "cuyo", "cuya"};
constexpr std::string_view kFrench[] = {
    "le",  "la",  "les", "un",  "une",  "des",   "ce",    "cet",   "cette",
    "ces", "mon", "ton", "son", "ma",   "ta",    "sa",    "mes",    "tes",   "ses",   "notre", "votre",
    "nos", "vos", "leur", "leurs", "chaque", "quel", "quelle", "aucun", "aucune"};
constexpr std::string_view kGerman[] = {
    "der",    "die",    "das",    "den",    "dem",   "des",   "ein",   "eine",   "einen",  "einem",  "einer",
    "eines",  "dieser", "diese",  "dieses", "diesem", "diesen", "jeder", "jede",  "jedes",  "jedem",  "jeden",
    "mein",   "meine",  "meinen", "meinem", "dein",  "deine", "sein",  "seine",  "seinen", "ihr",    "ihre",
    "ihren",  "unser",  "unsere", "kein",   "keine", "keinen", "welcher", "welche"};
// English quantifiers said before a noun ("many dot com firms"); the other languages put "dot com"
// after the noun.
constexpr std::string_view kEnglishQuantifiers[] = {"some", "many", "several", "few", "all", "most", "any", "both"};
// The prepositions joined with an article.
constexpr std::string_view kSpanishJoined[] = {"del", "al"};
// "des" is an article as well and stands in kFrench, so it is a determiner even when the caller
// turns joined prepositions off; "du", "au" and "aux" are then none.
constexpr std::string_view kFrenchJoined[] = {"du", "au", "aux"};
constexpr std::string_view kGermanJoined[] = {"zum", "zur", "am", "im", "beim", "vom", "ins", "ans"};

// These words are also the stems of isGradedEnglishAdjective, so a new entry brings its "-er" and
// "-est" forms with it. Check what those spell before adding one: "numb" here would make "number"
// an adjective.
constexpr std::string_view kEnglishAdjectives[] = {
    "same",  "other", "first", "second", "third", "last", "next",  "final", "only",  "whole", "main",
    "new",   "old",   "little", "small", "big",   "large", "tiny", "huge",  "red",   "blue",  "green",
    "black", "white", "yellow", "single"};
// The common adjectives in "-y", "-al" and "-ic", endings that make as many nouns ("the city dot",
// "the hospital dot", "the music dot"), so that only these are known; words that are nouns as
// often ("manual", "ideal", "potential", "oval") are left out.
constexpr std::string_view kEnglishAdjectivesOfNounEndings[] = {
    "shiny",    "happy",     "heavy",    "easy",      "empty",    "dirty",    "pretty",    "ugly",     "lucky",
    "funny",    "busy",      "dusty",    "sticky",    "sunny",    "cloudy",   "rainy",     "windy",    "noisy",
    "crazy",    "silly",     "angry",    "hungry",    "healthy",  "lazy",     "messy",     "tidy",     "fuzzy",
    "blurry",   "shady",     "muddy",    "rusty",     "sleepy",   "tricky",   "risky",     "scary",    "juicy",
    "salty",    "spicy",     "tasty",    "cozy",      "curly",    "wavy",     "bumpy",     "early",    "ready",
    "steady",   "glossy",    "greasy",   "hairy",     "creamy",   "crispy",   "digital",   "local",    "national",
    "global",   "total",     "natural",  "central",   "special",  "general",  "normal",    "usual",    "original",
    "personal", "physical",  "political", "social",   "legal",    "visual",   "vertical",  "horizontal", "official",
    "actual",   "typical",   "critical", "practical", "formal",   "virtual",  "mental",    "medical",  "musical",
    "tropical", "optical",   "logical",  "magical",   "radical",  "royal",    "brutal",    "fatal",    "vital",
    "initial",  "internal",  "external", "annual",    "equal",    "crucial",  "essential", "casual",   "classic",
    "basic",    "magic",     "public",   "specific",  "electric", "plastic",  "graphic",   "organic",  "dynamic",
    "static",   "automatic", "historic", "tragic",    "academic", "artistic", "authentic", "cosmic",   "domestic",
    "dramatic", "economic",  "elastic",  "electronic", "exotic",  "fantastic", "generic",  "genetic",  "magnetic",
    "metallic", "poetic",    "realistic", "romantic", "scenic",   "strategic", "symbolic", "toxic"};
// The endings English adjectives are made with, after a stem of three letters or more ("table",
// "five" and "fish" are none), and the nouns these endings make as well.
constexpr std::string_view kEnglishAdjectiveEndings[] = {"ous", "ful", "less", "able", "ible", "ive", "ish"};
// Only words long enough to pass the stem rule need an entry: "radish" has the three letters "rad"
// before "-ish" and would pass, where "dish" has one and fails by itself. "nonetheless" and
// "nevertheless" are no nouns but would pass as "-less" words in the same way.
constexpr std::string_view kEnglishNounsWithAdjectiveEndings[] = {
    "vegetable", "variable", "timetable", "constable", "syllable", "turntable", "crucible", "handful", "mouthful",
    "spoonful", "cupful", "armful", "bucketful", "archive", "motive", "native", "executive", "detective",
    "objective", "representative", "incentive", "initiative", "alternative", "relative", "perspective", "narrative",
    "directive", "adhesive", "explosive", "locomotive", "captive", "fugitive", "operative", "derivative",
    "preservative", "additive", "adjective", "infinitive", "radish", "polish", "finish", "relish", "parish",
    "rubbish", "unless", "nonetheless", "nevertheless"};
// Nothing is derived for Spanish or French, unlike for English and German: each gender, plural and
// comparative ("mejor", "peores") counts only if it is spelled out in the list.
constexpr std::string_view kSpanishAdjectives[] = {
    "mismo", "misma", "mismos", "mismas", "último", "última", "primer", "primero", "primera", "segundo", "segunda",
    "tercer", "tercero", "tercera", "pequeño", "pequeña", "gran", "grande", "nuevo", "nueva", "buen", "bueno",
    "buena", "mal", "mala", "único", "única", "siguiente", "principal", "mejor", "mejores", "peor", "peores",
    "mayor", "mayores", "menor", "menores", "cierto", "cierta", "ciertos", "ciertas"};
constexpr std::string_view kFrenchAdjectives[] = {
    "même", "mêmes", "dernier", "dernière", "premier", "première", "deuxième", "second", "seconde", "petit",
    "petite", "grand", "grande", "bon", "bonne", "autre", "seul", "seule", "nouveau", "nouvel", "nouvelle",
    "gros", "grosse", "prochain", "prochaine", "principal", "meilleur", "meilleure", "meilleurs", "meilleures",
    "pire", "pires", "moindre", "certain", "certaine", "certains", "certaines"};
// German adjectives: common stems, and the suffixes adjectives are built with.
constexpr std::string_view kGermanStems[] = {
    "gleich", "erst", "zweit", "dritt", "letzt", "nächst", "ander", "neu", "alt", "klein", "groß", "gross",
    "gut", "einzig", "ganz", "halb", "rot", "blau", "grün", "schwarz", "weiß", "gelb", "selb", "schön",
    "best", "kurz", "lang", "hoh", "tief", "weit", "stark", "schwach", "hell", "dunkl", "klar", "fein",
    "dick", "dünn", "breit", "schmal", "rund", "spät", "früh", "leer", "voll", "frei", "heiß", "kalt",
    "warm", "hart", "weich", "leicht", "schwer", "schnell", "nah", "jung", "echt", "wahr", "falsch",
    "schlecht", "toll", "eigen", "fest", "eng", "flach", "hübsch", "größt", "höchst", "meist", "gewiss", "deutsch"};
// No least stem length applies to these, unlike to the English endings, so short stems pass as
// well. What keeps nouns of the same shape out is the lower-case test in isGermanAdjective.
constexpr std::string_view kGermanSuffixes[] = {"ig", "lich", "isch", "bar", "los", "end", "sam", "haft"};
// The five endings differ in their last letter, so at most one fits a word and their order does
// not matter. An ending added with a last letter already used here would make it matter, as
// isGermanAdjective decides on the first that fits.
constexpr std::string_view kGermanEndings[] = {"em", "en", "er", "es", "e"};
// The adverbs that grade an adjective between the determiner and the noun ("a very small dot",
// "un muy buen punto", "un tout petit point", "ein ganz neuer Punkt").
constexpr std::string_view kEnglishDegrees[] = {"very", "really", "quite", "rather", "so", "too", "extremely"};
constexpr std::string_view kSpanishDegrees[] = {"muy", "tan", "bastante", "más", "menos", "demasiado"};
// "tout" agrees with a feminine adjective that begins with a consonant ("une toute petite
// marque"), hence its two forms; the other adverbs do not change.
constexpr std::string_view kFrenchDegrees[] = {"très", "si", "tout", "toute", "plus", "moins", "assez", "bien", "trop"};
// "ganz" is a stem in kGermanStems too, but a stem counts there only with an ending. "ganze" is
// thus found as an adjective, and bare "ganz" before one ("ein ganz neuer Punkt") only through
// this list.
constexpr std::string_view kGermanDegrees[] = {"sehr", "ganz", "so", "besonders", "ziemlich", "recht", "zu", "etwas"};

// The other function words: prepositions, conjunctions and pronouns, which name no domain ("during
// dot com"). Letters ("a", "y", "à") are left to the address readers, which spell them.
constexpr std::string_view kEnglishFunctionWords[] = {
    "about", "above", "across", "after", "against", "along", "among", "around", "before", "behind", "below", "beneath",
    "beside", "between", "beyond", "during", "except", "inside", "into", "near", "off", "onto", "outside", "over",
    "past", "since", "through", "throughout", "toward", "towards", "under", "until", "upon", "within", "without",
    "via", "per", "than", "nor", "yet", "because", "although", "though", "while", "whereas", "unless", "whether",
    "if", "when", "where", "who", "whom", "what", "mine", "yours", "hers", "ours", "theirs", "myself", "yourself",
    "himself", "herself", "itself", "ourselves", "themselves", "something", "anything", "nothing", "everything",
    "someone", "anyone", "everyone", "nobody", "amid", "amidst", "despite", "besides", "alongside", "unlike",
    "versus", "till", "whilst", "regarding", "concerning"};
// Accents tell words apart here: "él" and "tú" are the pronouns, while "el" and "tu" are the
// article and the possessive in kSpanish. "del" and "al" need no entry, because is_function_word
// accepts the joined prepositions through is_determiner.
constexpr std::string_view kSpanishFunctionWords[] = {
    "ante", "bajo", "con", "contra", "desde", "durante", "entre", "hacia", "hasta", "mediante", "para", "por",
    "según", "sin", "sobre", "tras", "pero", "sino", "aunque", "porque", "que", "cuando", "mientras", "donde",
    "yo", "tú", "él", "ella", "ellos", "ellas", "nosotros", "nosotras", "usted", "ustedes", "nos", "les", "algo",
    "nada", "alguien", "nadie"};
constexpr std::string_view kFrenchFunctionWords[] = {
    "après", "avant", "avec", "chez", "contre", "dans", "depuis", "derrière", "devant", "durant", "entre", "envers",
    "malgré", "par", "parmi", "pendant", "pour", "sans", "selon", "sous", "sur", "vers", "mais", "donc", "car",
    "que", "quand", "comme", "lorsque", "puisque", "je", "tu", "il", "elle", "nous", "vous", "ils", "elles", "lui",
    "eux", "moi", "toi", "rien", "quelque", "personne", "jusqu'à", "quelqu'un", "lorsqu'il", "puisqu'il"};
// "ihr" is a pronoun as well but is left to kGerman, which is_function_word asks first. "in" is
// not here either; is_preposition_before_noun knows it.
constexpr std::string_view kGermanFunctionWords[] = {
    "an", "auf", "aus", "bei", "bis", "durch", "für", "gegen", "hinter", "mit", "nach", "neben", "ohne", "seit",
    "über", "um", "unter", "von", "vor", "während", "wegen", "zwischen", "trotz", "und", "oder", "aber", "denn",
    "sondern", "weil", "dass", "ob", "wenn", "als", "obwohl", "ich", "du", "er", "sie", "es", "wir", "mich", "dich",
    "sich", "uns", "euch", "ihm", "ihn", "ihnen", "mir", "dir", "etwas", "nichts", "jemand", "niemand"};

// Expects a word in lower case. It is asked about whole words and about the stems that
// isGradedEnglishAdjective rebuilds, so both lists take "-er" and "-est"; words known only by an
// ending or from the dictionary do not, and the dictionary carries its own graded forms.
bool isListedEnglishAdjective(std::string_view lower) {
  return listed(kEnglishAdjectives, lower) || listed(kEnglishAdjectivesOfNounEndings, lower);
}

// A comparative or superlative: "better", "best", "worse", "worst", or a listed adjective with
// "-er" or "-est" ("smaller", "larg|est", "big|gest", "tin|iest").
bool isGradedEnglishAdjective(std::string_view lower) {
  // These come first because no rule below leads from them to a listed word: "best" without "est"
  // leaves only "b".
  static constexpr std::string_view kIrregular[] = {"better", "best", "worse", "worst"};
  if (listed(kIrregular, lower)) return true;
  for (const std::string_view grade : {"er", "est"}) {
    if (!has_ending(lower, grade)) continue;
    const std::string stem(lower.substr(0, lower.size() - grade.size()));
    // "smaller" leaves "small", which is listed as it is; "larger" leaves "larg", which needs its
    // dropped "e" back to give "large".
    if (isListedEnglishAdjective(stem) || isListedEnglishAdjective(stem + "e")) return true;
    // "biggest" leaves "bigg", whose doubled last letter is cut to give "big". The size check
    // keeps the look at the last letter but one inside the stem, which may be a single letter
    // ("her" leaves "h").
    if (stem.size() >= 2 && stem.back() == stem[stem.size() - 2] && isListedEnglishAdjective(stem.substr(0, stem.size() - 1))) {
      return true;
    }
    // "tiniest" leaves "tini"; with its "i" turned back into "y" it is "tiny".
    if (has_ending(stem, "i") && isListedEnglishAdjective(stem.substr(0, stem.size() - 1) + "y")) return true;
  }
  return false;
}

// The adjectives of a general dictionary that it counts as adjectives more often than as nouns
// ("heroic", "cheap"), with their comparatives and superlatives ("brighter"), sorted by bytes.
constexpr std::string_view kEnglishDictionaryAdjectives[] = {
#include "EnglishAdjectives.inc"
};

bool isEnglishAdjective(std::string_view lower) {
  // The surest evidence is asked first, and the order decides the result: a listed or graded
  // adjective wins before the nouns are looked at, and the nouns are refused before an ending or
  // the dictionary could accept them.
  if (isListedEnglishAdjective(lower) || isGradedEnglishAdjective(lower)) return true;
  if (listed(kEnglishNounsWithAdjectiveEndings, lower)) return false;
  // The stem must have three letters: "useful" is six letters, "-ful" and three more, and passes;
  // "table" is five where "-able" needs seven. Words without such an ending go to the dictionary,
  // but function words are kept from it, since a preposition there would otherwise be read as an
  // adjective. The binary search relies on the included list being sorted by bytes; an entry out
  // of order may not be found.
  return std::any_of(std::begin(kEnglishAdjectiveEndings), std::end(kEnglishAdjectiveEndings),
                     [&](std::string_view ending) { return has_ending(lower, ending) && lower.size() >= ending.size() + 3; }) ||
         (!is_function_word("en", lower) &&
          std::binary_search(std::begin(kEnglishDictionaryAdjectives), std::end(kEnglishDictionaryAdjectives), lower));
}

// Takes the word with its case ending already off: "klein" is listed, "wichtig" passes by "-ig".
bool isGermanStem(std::string_view stem) {
  return listed(kGermanStems, stem) ||
         std::any_of(std::begin(kGermanSuffixes), std::end(kGermanSuffixes),
                     [&](std::string_view suffix) { return has_ending(stem, suffix); });
}

// A stem, or its comparative or superlative ("kleiner-", "schönst-", "wichtigst-").
bool isGradedGermanStem(std::string_view stem) {
  // The stem is tried whole before any grade comes off, because several listed stems only look
  // graded: "ander" ends in "-er", "erst" and "letzt" in "-st".
  if (isGermanStem(stem)) return true;
  for (const std::string_view grade : {"er", "est", "st"}) {
    // A failed grade does not end the loop, as a stem in "-est" also ends in "-st" and both cuts
    // are tried: "breitest" gives "breit" by "est", "schönst" gives "schön" by "st". Superlatives
    // that change their vowel or consonant do not reduce to a stem this way, so "größt", "höchst"
    // and "nächst" are listed whole.
    if (has_ending(stem, grade) && isGermanStem(stem.substr(0, stem.size() - grade.size()))) return true;
  }
  return false;
}

// Two layers come off in turn, the case ending and then the grade: "kleinere" loses "-e" to give
// "kleiner", which loses "-er" to give "klein". "kleiner" itself loses "-er" as its case ending
// and is found at once.
bool isGermanAdjective(std::string_view word) {
  // German nouns have a capital, and this test alone refuses some that are built like adjectives:
  // "Könige" without "-e" ends in "-ig" and would pass. The caller must therefore hand over the
  // word as written, not lowered.
  if (word.empty() || quillory::text::toLower(word) != word) return false;
  for (const auto ending : kGermanEndings) {
    if (has_ending(word, ending)) return isGradedGermanStem(word.substr(0, word.size() - ending.size()));
  }
  // A bare adjective, as said after a verb ("der Punkt ist klein"), has no case ending and is none
  // here: between a determiner and its noun German nearly always declines it.
  return false;
}

}  // namespace

bool is_determiner(std::string_view language, std::string_view word, bool joinedPrepositions) {
  const std::string lower = quillory::text::toLower(word);
  // English joins no preposition with an article, so `joinedPrepositions` changes nothing here.
  if (language == "en") return listed(kEnglish, lower);
  if (language == "es") return listed(kSpanish, lower) || (joinedPrepositions && listed(kSpanishJoined, lower));
  if (language == "fr") return listed(kFrench, lower) || (joinedPrepositions && listed(kFrenchJoined, lower));
  if (language == "de") return listed(kGerman, lower) || (joinedPrepositions && listed(kGermanJoined, lower));
  return false;
}

bool is_quantifier(std::string_view language, std::string_view word) {
  return language == "en" && listed(kEnglishQuantifiers, quillory::text::toLower(word));
}

bool is_function_word(std::string_view language, std::string_view word) {
  const std::string lower = quillory::text::toLower(word);
  // Counts graphemes and not bytes, since "à" is one letter but two bytes in UTF-8. The check
  // stands before the lists so that the article "a" is no function word although is_determiner
  // accepts it; an empty word ends here too.
  if (quillory::text::graphemeCount(lower) < 2) return false;
  // is_determiner is asked with its default, so "del", "au" and "zum" are function words as well.
  if (is_determiner(language, lower) || is_quantifier(language, lower)) return true;
  if (language == "en") return listed(kEnglishFunctionWords, lower);
  if (language == "es") return listed(kSpanishFunctionWords, lower);
  if (language == "fr") return listed(kFrenchFunctionWords, lower);
  if (language == "de") return listed(kGermanFunctionWords, lower);
  return false;
}

// The lists inside this function hide the determiner lists of the same names above: kEnglish here
// holds "please" and "thanks", not "the". The same holds for the local lists of the functions
// below, so an entry moved between them changes another test.
bool is_discourse_word(std::string_view language, std::string_view word) {
  static constexpr std::string_view kEnglish[] = {"please", "thanks", "thank", "hello", "hi",   "hey",  "ok",   "okay",
                                                  "yes",    "yeah",   "yep",   "no",    "nope", "sorry", "well", "oh",
                                                  "so",     "then",   "now",   "also",  "just", "and",  "or",   "but"};
  static constexpr std::string_view kGerman[] = {"bitte", "danke", "hallo", "ja",   "nein", "okay", "ok",  "also",
                                                 "dann",  "jetzt", "nun",   "noch", "auch", "gern", "gerne", "tschüss",
                                                 "und",   "oder",  "aber",  "denn"};
  // "favor" of "por favor".
  static constexpr std::string_view kSpanish[] = {"favor", "gracias", "hola",    "sí",      "vale", "bueno", "pues",
                                                  "entonces", "ahora", "también", "oye", "perdón", "luego"};
  // "plaît" of "s'il vous plaît".
  static constexpr std::string_view kFrench[] = {"merci", "bonjour", "salut", "oui",  "non",   "alors", "ensuite",
                                                 "puis",  "maintenant", "aussi", "voilà", "plaît", "pardon", "et"};
  const std::string lower = quillory::text::toLower(word);
  if (language == "en") return listed(kEnglish, lower);
  if (language == "de") return listed(kGerman, lower);
  if (language == "es") return listed(kSpanish, lower);
  return language == "fr" && listed(kFrench, lower);
}

// Covers words that is_function_word turns down: the single letters by its length check, and
// Spanish "de", which its lists do not have.
bool is_letter_and_word(std::string_view language, std::string_view word) {
  static constexpr std::string_view kSpanish[] = {"y", "o", "a", "e", "u", "de"};
  static constexpr std::string_view kFrench[] = {"a", "y"};
  const std::string lower = quillory::text::toLower(word);
  if (language == "es") return listed(kSpanish, lower);
  if (language == "fr") return listed(kFrench, lower);
  return false;
}

// Not a subset of is_adjective_before_noun: "cualquier" is known only here, and "grande", which
// may follow its noun, only there. A caller that wants both has to ask both.
bool is_adjective_only_before_noun(std::string_view language, std::string_view word) {
  // The Spanish adjectives cut short before a noun ("un buen punto", "gran punto", "el primer
  // punto"); "mal" is an adverb as well ("lo hizo mal").
  static constexpr std::string_view kSpanish[] = {"buen", "gran", "primer", "tercer", "cualquier"};
  return language == "es" && listed(kSpanish, quillory::text::toLower(word));
}

bool is_preposition_before_noun(std::string_view language, std::string_view word) {
  // "at", "in", "on", "of", "for", "to", "from", "with" and "by" are missing from
  // kEnglishFunctionWords, so a caller that means any preposition asks this test beside
  // is_function_word, as ordinalOfOrder does.
  static constexpr std::string_view kEnglish[] = {
      "at",    "in",     "on",     "of",    "for",   "to",      "from",   "with",    "by",      "during", "about",
      "after", "before", "into",   "over",  "under", "through", "until",  "since",   "without", "within", "across",
      "along", "around", "behind", "below", "above", "beyond",  "inside", "outside", "near",    "toward", "towards"};
  // No Spanish, French or German clause ends on these, where a German preposition that is also a
  // verb's particle may ("mach die Tür zu").
  static constexpr std::string_view kSpanish[] = {"a",     "ante",  "bajo",   "con",  "contra", "de",     "desde",
                                                  "durante", "en",  "entre",  "hacia", "hasta", "mediante", "para",
                                                  "por",   "según", "sin",    "sobre", "tras"};
  // The joined "du", "au" and "aux" are not here, nor are "del" and "al" in the Spanish list;
  // is_determiner answers for those. The German list does hold joined forms such as "im" and
  // "zum", which pass both tests.
  static constexpr std::string_view kFrench[] = {"à",      "après", "avant", "avec",   "chez",  "contre", "dans",
                                                 "de",     "depuis", "derrière", "devant", "durant", "en", "entre",
                                                 "envers", "malgré", "par",  "parmi",  "pendant", "pour", "sans",
                                                 "selon",  "sous",  "sur",   "vers"};
  // "mit" and "nach" are left out like "zu", since a clause may end on them ("komm mit").
  static constexpr std::string_view kGerman[] = {"bis", "von", "bei", "seit", "für", "ohne", "gegen", "zwischen",
                                                 "während", "wegen", "trotz", "in", "im", "am", "vom", "zum", "zur", "beim"};
  const std::string lower = quillory::text::toLower(word);
  if (language == "en") return listed(kEnglish, lower);
  if (language == "es") return listed(kSpanish, lower);
  if (language == "fr") return listed(kFrench, lower);
  return language == "de" && listed(kGerman, lower);
}

bool is_adjective_before_noun(std::string_view language, std::string_view word) {
  const std::string lower = quillory::text::toLower(word);
  // The adjective test gets `word` and not `lower`, because a capital marks a noun to it; with
  // `lower` each noun shaped like an adjective would pass. The adverbs of degree are compared in
  // any case, so "Sehr" at the start of a sentence counts.
  if (language == "de") return isGermanAdjective(word) || listed(kGermanDegrees, lower);
  // The adverbs of degree count as adjectives here, so a caller stepping from a determiner to its
  // noun can pass over "very small" one word at a time with this single test.
  if (language == "en") return isEnglishAdjective(lower) || listed(kEnglishDegrees, lower);
  if (language == "es") return listed(kSpanishAdjectives, lower) || listed(kSpanishDegrees, lower);
  if (language == "fr") return listed(kFrenchAdjectives, lower) || listed(kFrenchDegrees, lower);
  return false;
}

}  // namespace textnorm
