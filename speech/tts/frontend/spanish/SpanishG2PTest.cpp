/*
 * Checks the Spanish front end from single words up to whole sentences. Word tests call the
 * rule-based phonemizer and the acronym speller directly, so their results show sounds before any
 * adaptation to context; sentence tests go through phonemize and show the adapted ones. Most
 * sentences use an empty lexicon, which leaves the rules as the sole source, and a small lexicon
 * with telltale entries then shows when it is consulted. The final test covers the tokenizer, the
 * acronym check and the allophone step on their own.
 */
#include <gtest/gtest.h>

#include "speech/tts/frontend/spanish/SpanishG2P.h"

namespace sonwick {
namespace {

using SpanishG2P::Stress;

TEST(SpanishWordsTest, Words) {
  struct Case {
    const char* word;
    const char* expected;
    // Full stress unless a row says otherwise; the rows at the end of the table give the same word
    // with less or none.
    Stress stress = Stress::primary;
  };
  // The stress mark stands right before the vowel, not before the syllable: "kˈasa". Adverbs in
  // -mente carry two main stresses, while "mente" alone has one. Without a vowel there is nothing
  // to stress, so "pst" has no mark. The plain ɡ of "ˈaɡwa" is intended here, since softening to ɣ
  // belongs to the later context step.
  const Case cases[] = {
      {"casa", "kˈasa"},           {"perro", "pˈero"},            {"honra", "ˈonra"},
      {"alrededor", "ˌalrededˈoɾ"}, {"ciudad", "θjudˈad"},         {"cuidado", "kwidˈado"},
      {"hay", "ˈI"},               {"hoy", "ˈoɪ"},                {"rey", "rˈA"},
      {"muy", "mˈuj"},             {"buey", "bwˈA"},              {"Uruguay", "ˌuɾuɡwˈI"},
      {"averiguáis", "ˌabeɾiɡwˈIs"}, {"Europa", "eʊɾˈopa"},       {"aire", "ˈIɾe"},
      {"bien", "bjˈen"},           {"siento", "sjˈɛnto"},         {"tengo", "tˈɛnɡo"},
      {"ciencia", "θjˈɛnθja"},     {"entonces", "entˈonθes"},     {"cliente", "kliˈɛnte"},
      {"criar", "kɾiˈaɾ"},         {"hierro", "jˈero"},           {"huevo", "wˈebo"},
      {"rápidamente", "rˈapidamˈente"}, {"constitucional", "kˌonstitˌuθjonˈal"},
      {"guerra", "ɡˈera"},         {"pingüino", "pinɡwˈino"},     {"agua", "ˈaɡwa"},
      {"camping", "kampˈiŋ"},      {"chico", "ʧˈiko"},            {"llave", "ʎˈabe"},
      {"niño", "nˈiɲo"},           {"jamón", "xamˈon"},           {"zapato", "θapˈato"},
      {"queso", "kˈeso"},          {"examen", "eksˈamen"},        {"xilófono", "ksilˈofono"},
      {"ahora", "aˈoɾa"},          {"prohibir", "pɾˌoibˈiɾ"},     {"hablar", "ablˈaɾ"},
      {"reír", "reˈiɾ"},           {"país", "paˈis"},             {"ríe", "rˈie"},
      {"yo", "ʝˈo"},               {"mayo", "mˈaʝo"},             {"ley", "lˈA"},
      {"atleta", "atlˈeta"},       {"obtener", "ˌobtenˈeɾ"},      {"françois", "fɾˈankoɪs"},
      {"pst", "pst"},              {"h", ""},                     {"mente", "mˈɛnte"},
      // A letter that is no Spanish letter, bare or accented, is dropped.
      {"θcasa", "kˈasa"},          {"søl", "sl"},
      // c and g before each front vowel, accented ones too
      {"cénit", "θˈenit"},         {"cítrico", "θˈitɾiko"},       {"gélido", "xˈelido"},
      {"gíglico", "xˈiɡliko"},
      {"para", "pˌaɾa", Stress::secondary}, {"para", "paɾa", Stress::none}, {"sin", "sin", Stress::none},
  };
  for (const auto& c : cases) EXPECT_EQ(SpanishG2P::phonemizeWord(c.word, c.stress), c.expected) << c.word;
  // The last letter keeps its full stress and the earlier ones drop to secondary: pˈe, ˈese, xˈe
  // become pˌe, ˌese, xˈe.
  EXPECT_EQ(SpanishG2P::spellAcronym("PSG"), "pˌeˌesexˈe");
  EXPECT_EQ(SpanishG2P::spellAcronym("B"), "bˈe");
  EXPECT_EQ(SpanishG2P::spellAcronym("X"), "ˈekis");
  // Characters without a letter name add nothing, so the result may be empty.
  EXPECT_EQ(SpanishG2P::spellAcronym("éç"), "");
  // Every letter's name.
  const std::pair<const char*, const char*> letters[] = {
      {"A", "ˈa"}, {"B", "bˈe"}, {"C", "θˈe"}, {"D", "dˈe"}, {"E", "ˈe"}, {"F", "ˈefe"}, {"G", "xˈe"},
      {"H", "ˈaʧe"}, {"I", "ˈi"}, {"J", "xˈota"}, {"K", "kˈa"}, {"L", "ˈele"}, {"M", "ˈeme"}, {"N", "ˈene"},
      {"Ñ", "ˈeɲe"}, {"O", "ˈo"}, {"P", "pˈe"}, {"Q", "kˈu"}, {"R", "ˈeɾe"}, {"S", "ˈese"}, {"T", "tˈe"},
      {"U", "ˈu"}, {"V", "ˈube"}, {"W", "ˌubedˈoble"}, {"X", "ˈekis"}, {"Y", "ˌiɡɾiˈeɡa"}, {"Z", "θˈeta"},
  };
  for (const auto& [letter, phonemes] : letters) EXPECT_EQ(SpanishG2P::spellAcronym(letter), phonemes) << letter;
}

TEST(SpanishG2PTest, Sentences) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The rows isolate one effect of context each where they can. In "un vaso de agua" the b of
  // "vaso" stays a stop after the nasal and turns the n before it into m, the d of "de" softens
  // between vowels, and the ɡ of "agua" softens before w. In "ciudad antigua" the final d softens
  // before a vowel, while in "verdad rica" it stays before r. "12 34" leaves no tokens and gives
  // an empty string.
  const Case cases[] = {
      {"Hola, ¿cómo estás?", "ˈola, ¿kˈomo estˈas?"},
      {"«Hola»", "“ˈola”"},
      // Each opening mark joins the word after it.
      {"y ¡para!", "i ¡pˈaɾa!"},
      {"y ¿para?", "i ¿pˈaɾa?"},
      {"y (para)", "i (pˈaɾa)"},
      {"y “para”", "i “pˈaɾa”"},
      {"un vaso de agua", "ˈum bˈaso ðe ˈaɣwa"},
      {"ciudad antigua", "θjuðˈað antˈiɣwa"},
      {"en Madrid", "en maðɾˈid"},
      {"El perro de Juan", "el pˈero ðe xwˈan"},
      {"los dedos", "los ðˈeðos"},
      {"el agua", "el ˈaɣwa"},
      {"con gusto", "koŋ ɡˈusto"},
      {"un gato", "ˈuŋ ɡˈato"},
      {"un jefe", "ˈuŋ xˈefe"},
      {"un pan", "ˈum pˈan"},
      {"para", "pˈaɾa"},
      {"para.", "pˈaɾa."},
      {"para mí", "pˌaɾa mˈi"},
      {"con", "kˈon"},
      {"Y", "i"},
      {"dos y tres", "dˈos i tɾˈes"},
      {"y, sin embargo", "i, sin embˈaɾɣo"},
      {"el PP", "el pˌepˈe"},
      {"la OTAN", "la ˈotan"},
      {"123 casas", "kˈasas"},
      {"12 34", ""},
      {"hola_mundo", "ˈola mˈundo"},
      {"l'amour", "l amˈoʊɾ"},
      {"Ciudad-Estado", "θjuðˈad - estˈaðo"},
      {"apto", "ˈapːto"},
      {"rápidamente", "rˈapiðamˈente"},
      {"tengo hambre", "tˈɛŋɡo ˈambɾe"},
      // n before each labial, d and g before each sound that softens them.
      {"enfermo", "emfˈeɾmo"},
      {"un beso", "ˈum bˈeso"},
      {"la diosa", "la ðjˈosa"},
      {"verdad rica", "beɾðˈad rˈika"},
      {"lo guapo", "lo ɣwˈapo"},
      {"lo grande", "lo ɣɾˈande"},
      {"la dueña", "la ðwˈeɲa"},
      {"admirar", "ˌadmiɾˈaɾ"},  // before another consonant d stays
  };
  for (const auto& c : cases) EXPECT_EQ(SpanishG2P::phonemize(c.text, KokoroAneLexicon::empty()), c.expected) << c.text;
  // Every unstressed word and every word of secondary stress, before a stressed one.
  const Case functionWords[] = {
      {"de casa", "de kˈasa"},
      {"la casa", "la kˈasa"},
      {"el casa", "el kˈasa"},
      {"en casa", "en kˈasa"},
      {"que casa", "ke kˈasa"},
      {"y casa", "i kˈasa"},
      {"los casa", "los kˈasa"},
      {"a casa", "a kˈasa"},
      {"las casa", "las kˈasa"},
      {"se casa", "se kˈasa"},
      {"del casa", "del kˈasa"},
      {"con casa", "kon kˈasa"},
      {"su casa", "su kˈasa"},
      {"por casa", "poɾ kˈasa"},
      {"o casa", "o kˈasa"},
      {"al casa", "al kˈasa"},
      {"sus casa", "sus kˈasa"},
      {"si casa", "si kˈasa"},
      {"lo casa", "lo kˈasa"},
      {"le casa", "le kˈasa"},
      {"sin casa", "sin kˈasa"},
      {"tras casa", "tɾas kˈasa"},
      {"e casa", "e kˈasa"},
      {"quien casa", "kjen kˈasa"},
      {"u casa", "u kˈasa"},
      {"nos casa", "nos kˈasa"},
      {"mis casa", "mis kˈasa"},
      {"me casa", "me kˈasa"},
      {"te casa", "te kˈasa"},
      {"mi casa", "mi kˈasa"},
      {"tu casa", "tu kˈasa"},
      {"tus casa", "tus kˈasa"},
      {"les casa", "les kˈasa"},
      {"os casa", "os kˈasa"},
      {"para casa", "pˌaɾa kˈasa"},
      {"como casa", "kˌomo kˈasa"},
      {"entre casa", "ˌentɾe kˈasa"},
      {"pero casa", "pˌeɾo kˈasa"},
      {"cuando casa", "kwˌando kˈasa"},
      {"sobre casa", "sˌoβɾe kˈasa"},
      {"desde casa", "dˌesðe kˈasa"},
      {"hacia casa", "ˌaθja kˈasa"},
      {"hasta casa", "ˌasta kˈasa"},
      {"quienes casa", "kjˌenes kˈasa"},
      {"bajo casa", "bˌaxo kˈasa"},
      {"aunque casa", "ˌWnke kˈasa"},
      {"donde casa", "dˌonde kˈasa"},
      {"mientras casa", "mjˌentɾas kˈasa"},
      {"porque casa", "pˌoɾke kˈasa"},
      {"nuestros casa", "nwˌestɾos kˈasa"},
      {"nuestra casa", "nwˌestɾa kˈasa"},
      {"nuestro casa", "nwˌestɾo kˈasa"},
      {"nuestras casa", "nwˌestɾas kˈasa"},
      {"ante casa", "ˌante kˈasa"},
      {"cuanto casa", "kwˌanto kˈasa"},
  };
  // The lexicon is empty here too, so a wrong stress can come from nothing but the word lists and
  // the rules.
  for (const auto& c : functionWords) {
    EXPECT_EQ(SpanishG2P::phonemize(c.text, KokoroAneLexicon::empty()), c.expected) << c.text;
  }

  // A stressed word from the lexicon keeps its form but for its first phone, read in context;
  // unstressed words never consult it.
  const KokoroAneLexicon lexicon({{"dedos", "dˈedos"}, {"de", "XX"}, {"y", "ʝ"}}, {}, {});
  // The final "de" stands at the end of the text, gets full stress and is therefore looked up. In
  // the next sentence "casa" follows it, so it stays unstressed and comes from the rules as "ðe".
  EXPECT_EQ(SpanishG2P::phonemize("los dedos de", lexicon), "los ðˈedos XX");
  EXPECT_EQ(SpanishG2P::phonemize("dos dedos de casa", lexicon), "dˈos ðˈedos ðe kˈasa");
  EXPECT_EQ(SpanishG2P::phonemize("tú y yo", lexicon), "tˈu i ʝˈo");
  // With nothing after it, "y" has full stress and takes its lexicon form; between two words it is
  // read "i".
  EXPECT_EQ(SpanishG2P::phonemize("tú y", lexicon), "tˈu ʝ");
}

// Each pause mark stresses the unstressed word before it and starts the next word anew, so its d
// stays a stop; without a mark the article stays unstressed and the d softens.
TEST(SpanishG2PTest, EveryPauseMarkStressesTheWordBeforeAndHardensTheNext) {
  for (const std::string mark : {",", ".", "!", "?", ";", ":", "\u2014", "\u2026", "(", ")", "\u00AB", "\u00BB", "\"",
                                 "\u201C", "\u201D"}) {
    // The mark touches "la" and a space precedes "diosa", which is the same for opening and
    // closing marks. The checks search for parts of the result because spacing around the mark
    // differs from one to another.
    const auto phonemes = SpanishG2P::phonemize("la" + mark + " diosa", KokoroAneLexicon::empty());
    EXPECT_NE(phonemes.find("l\u02C8a"), std::string::npos) << mark << ": " << phonemes;
    EXPECT_NE(phonemes.find("dj\u02C8osa"), std::string::npos) << mark << ": " << phonemes;
  }
  // The hyphen is no pause mark but still a token, so it shows that punctuation alone does not
  // reset the context.
  EXPECT_EQ(SpanishG2P::phonemize("la - diosa", KokoroAneLexicon::empty()), "la - \u00F0j\u02C8osa");
}

TEST(SpanishG2PTest, LexiconFileAcrossWords) {
  // The build's small Spanish lexicon (tools/make_romance_lexicons.py): its words read in context.
  const auto lexicon = KokoroAneLexicon::load(std::string(ROMANCE_LEXICONS) + "/es_lexicon_cache.json");
  // The comma cuts the sentence in two: "un" starts afresh after it, then its n becomes ŋ before
  // the ɡ of "gato". Before the comma, both "dedos" and "de" soften their first d after an s.
  EXPECT_EQ(SpanishG2P::phonemize("Los dedos de México, un gato y agua.", lexicon),
            "los ðˈedos ðe mˈexiko, ˈuŋ ɡˈato i ˈaɣwa.");
}

TEST(SpanishG2PTest, Pieces) {
  using Tokens = std::vector<SpanishG2P::Token>;
  // The digit, the spaces and the underscore end a word without a token of their own; the comma is
  // kept as one.
  EXPECT_EQ(SpanishG2P::tokenize("ab1c, d_e"),
            (Tokens{{"ab", true}, {"c", true}, {",", false}, {"d", true}, {"e", true}}));
  for (const char* yes : {"PP", "B", "PSG", "BCDFG"}) EXPECT_TRUE(SpanishG2P::isAcronym(yes)) << yes;
  // Each fails on its own ground: "A" and "Y" are read as words, "OTAN" and "BBVA" contain a
  // vowel, "Pp" and "pp" are not all capitals, "ÑÉ" has an accented vowel, and "BCDFGH" exceeds
  // five letters.
  for (const char* no : {"A", "Y", "OTAN", "BBVA", "Pp", "ÑÉ", "BCDFGH", "pp"}) EXPECT_FALSE(SpanishG2P::isAcronym(no)) << no;
  // The b softens after a vowel even before a consonant. The d then follows β, which is not a
  // nasal, and precedes a vowel, so it softens too.
  EXPECT_EQ(SpanishG2P::applyAllophones("ˈabde", U'a', false), "ˈaβðe");
  EXPECT_EQ(SpanishG2P::applyAllophones("bˈada", std::nullopt, true), "bˈada");
  // After a vowel the first b softens, but the d further in stays hard although it stands between
  // vowels, since onlyFirst stops after one phone. In the line before, the pause keeps the b hard
  // as well.
  EXPECT_EQ(SpanishG2P::applyAllophones("bˈada", U'a', true), "βˈada");
}

}  // namespace
}  // namespace sonwick
