#include <gtest/gtest.h>

#include <map>

#include "speech/tts/frontend/french/FrenchPhonology.h"

namespace sonwick {
namespace {

namespace fp = FrenchPhonology;
using fp::StressKind;
using fp::WordLookup;

fp::Lookup lookupFrom(std::map<std::string, WordLookup> words) {
  return [words = std::move(words)](const std::string& word) -> std::optional<WordLookup> {
    if (auto found = words.find(word); found != words.end()) return found->second;
    return std::nullopt;
  };
}

TEST(FrenchWordsTest, LexiconAndGeneratedStress) {
  const auto lookup = lookupFrom({{"petit", WordLookup::lexicon("pətˈi", false)},
                                  {"ami", WordLookup::lexicon("ami", false)},
                                  {"hache", WordLookup::lexicon("aʃ", true)},
                                  {"un", WordLookup::generated("œ̃")},
                                  {"hibou", WordLookup::generated("ʼibu")},
                                  {"pst", WordLookup::generated("pst")},
                                  {"porte", WordLookup::lexicon("pɔʁt", false)},
                                  {"clés", WordLookup::lexicon("kle", false)}});
  struct Case {
    const char* word;
    StressKind stress;
    const char* phonemes;
    bool hAspire = false;
  };
  const Case cases[] = {
      {"petit", StressKind::primary, "pətˈi"},   {"petit", StressKind::secondary, "pətˌi"},
      {"petit", StressKind::none, "pəti"},       {"ami", StressKind::primary, "amˈi"},
      {"hache", StressKind::primary, "ˈaʃ", true}, {"un", StressKind::none, "œ̃"},
      {"un", StressKind::primary, "ˈœ̃"},         {"hibou", StressKind::primary, "ibˈu", true},
      {"pst", StressKind::primary, "pst"},       {"inconnu", StressKind::primary, ""},
      // Unknown as a whole: the pieces between "-" and "'", unstressed, then stressed together.
      {"porte-clés", StressKind::primary, "pɔʁtklˈe"}, {"porte'x", StressKind::secondary, "pˌɔʁt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fp::phonemizeWord(c.word, c.stress, lookup), std::pair(std::string(c.phonemes), c.hAspire))
        << c.word << " " << static_cast<int>(c.stress);
  }
}

TEST(FrenchWordsTest, CorrectionsOfGeneratedPhonemes) {
  struct Case {
    const char* phonemes;
    const char* written;
    const char* expected;
  };
  const Case cases[] = {
      {"gaɥ‿ʼ", "", "ɡay"},          // literal replacements
      {"pti", "petit", "pəti"},      // initial schwa
      {"ʁlɛ", "relais", "ʁlɛ"},      // l may follow a consonant
      {"lve", "levé", "ləve"},       // ... and l or ʁ first takes the schwa like any other
      {"ʁvy", "revue", "ʁəvy"},
      {"tmo", "temo", "təmo"},
      {"tmo", "temmo", "tmo"},       // equal third and fourth letters
      {"tm", "temm", "tm"},          // ... the fourth the last
      {"tmo", "tem", "təmo"},        // three letters
      {"tmo", "eemo", "tmo"},        // a vowel first
      {"tmo", "tesmo", "tmo"},       // s third
      {"bel", "belle", "bɛl"},       // open e before a double consonant
      {"teʁ", "terre", "tɛʁ"},
      {"ɔptəniʁ", "obtenir", "ɔbtəniʁ"},  // devoiced b; ɔ in a closed syllable stays
      {"apt", "apte", "apt"},        // no b written
      {"mɔdɛl", "modèle", "modɛl"},  // open syllable before the stress
      {"kɔmɔd", "commode", "kɔmɔd"}, // "omm" written
      {"bɔ̃bɔ̃", "bonbon", "bɔ̃bɔ̃"},      // nasal ɔ
      {"bœtɔ̃", "beuton", "bøtɔ̃"},    // œ before the stress
      // œ closes to ø before each of v, p, t and b, and before no other consonant.
      {"bœv", "beuv", "bøv"},        {"bœp", "beup", "bøp"},        {"pœt", "peut", "pøt"},
      {"bœb", "beub", "bøb"},        {"pœʁ", "peur", "pœʁ"},
      {"pœt", "pœt", "pœt"},         // ... unless œ is written
      {"œ̃", "un", "œ̃"},              // nasal œ
      {"bœ", "bœ", "bœ"},            // last scalar
      {"samədi", "samedi", "samdi"}, // medial schwa
      {"əmamə", "", "əmamə"},        // a schwa first or last is kept
      {"aɲo", "", "anjo"},
      {"baɲ", "", "banj"},
      {"moɲ", "", "moɲ"},
      {"kʁija", "", "kʁia"},
      {"kot", "côte", "koːt"},
      {"syʁ", "sûr", "syːʁ"},
      {"ot", "ôte", "oːt"},          // the stress vowel first
      {"kɛt", "quête", "kɛt"},       // stress vowel not o or y
  };
  for (const auto& c : cases) EXPECT_EQ(fp::adjustGeneratedPhonemes(c.phonemes, c.written), c.expected) << c.phonemes;
  EXPECT_EQ(fp::stressVowelIndex(U"pəti"), 3);
  EXPECT_EQ(fp::stressVowelIndex(U"pɔʁtə"), 1);  // a final schwa is skipped
  EXPECT_EQ(fp::stressVowelIndex(U"ʒə"), 1);     // ... unless it is the only vowel
  EXPECT_EQ(fp::stressVowelIndex(U"ɔtə"), 0);    // the vowel before it may be the first sound
  EXPECT_EQ(fp::stressVowelIndex(U"pst"), -1);
  EXPECT_EQ(fp::captureGroups("belle terre", "e(ll|rr)"), (std::vector<std::string>{"ll", "rr"}));
  EXPECT_TRUE(fp::captureGroups("belle", "e(ll").empty());
}

TEST(FrenchWordsTest, Abbreviations) {
  const std::pair<const char*, bool> cases[] = {{"SNCF", true}, {"B", true}, {"A", false}, {"Y", false},
                                                {"ONU", false}, {"ABCDEF", false}, {"BCDFG", true}, {"Sncf", false},
                                                {"ÉTÉ", false}, {"É", false}, {"42", false}};
  for (const auto& [text, spelled] : cases) EXPECT_EQ(fp::isSpelledAcronym(text), spelled) << text;
  EXPECT_EQ(fp::spellLetters("sncf"), "ˌɛsˌɛnsˌeˈɛf");
  EXPECT_EQ(fp::spellLetters("b"), "bˈe");
  EXPECT_EQ(fp::spellLetters("é"), "");
}

TEST(FrenchLiaisonTest, LiaisonForms) {
  struct Case {
    const char* word;
    const char* phonemes;
    const char* expected;
  };
  const Case cases[] = {
      {"les", "le", "lez"},         {"deux", "dø", "døz"},        {"amis", "ami", "ami"},
      {"grosses", "ɡʁos", "ɡʁosz"}, {"gros", "ɡʁo", "ɡʁoz"},      {"six", "sis", "siz"},
      {"dix", "dis", "diz"},        {"fils", "fis", "fis"},       {"nous", "nu", "nuz"},
      {"vendus", "vɑ̃dy", "vɑ̃dy"},    {"neuf", "nœf", "nœv"},       {"neuf", "nœ", "nœ"},
      {"trop", "tʁo", "tʁop"},      {"beaucoup", "boku", "bokup"}, {"trop", "tʁop", "tʁop"},
      {"est", "ɛ", "ɛt"},           {"prennent", "pʁɛn", "pʁɛnt"}, {"grand", "ɡʁɑ̃", "ɡʁɑ̃t"},
      {"savait", "savɛ", "savɛt"},  {"chaud", "ʃo", "ʃo"},        {"sept", "sɛt", "sɛt"},
      {"un", "œ̃", "œ̃n"},             {"an", "ɑ̃", "ɑ̃"},              {"bon", "bɔ̃", "bɔ̃n"},
      {"mon", "mɔ̃", "mɔ̃n"},           {"bien", "bjɛ̃n", "bjɛ̃n"},       {"l'un", "lœ̃", "lœ̃n"},
      {"grand", "ɡʁˈɑ̃", "ɡʁˈɑ̃t"},       {"", "le", "le"},             {"les", "ˈ", "ˈ"},
      {"chat", "ʃa", "ʃa"},
      // Each verb ending that links with t.
      {"savaient", "savɛ", "savɛt"}, {"eut", "y", "yt"},      {"font", "fɔ̃", "fɔ̃t"},
      // The linking words whose spelling would keep the final s silent.
      {"plus", "ply", "plyz"},      {"vous", "vu", "vuz"},        {"sous", "su", "suz"},
      {"mais", "mɛ", "mɛz"},        {"très", "tʁɛ", "tʁɛz"},      {"jamais", "ʒamɛ", "ʒamɛz"},
      {"trois", "tʁwa", "tʁwaz"},   {"puis", "pɥi", "pɥiz"},      {"depuis", "dəpɥi", "dəpɥiz"},
      {"après", "apʁɛ", "apʁɛz"},   {"dès", "dɛ", "dɛz"},
  };
  for (const auto& c : cases) EXPECT_EQ(fp::liaisonForm(c.word, c.phonemes), c.expected) << c.word;
}

TEST(FrenchPhonologyTest, TokensAndJoining) {
  using T = fp::Token;
  EXPECT_EQ(fp::tokenize("l'homme, aujourd'hui  porte-clés- 3 x_y l'"),
            (std::vector<T>{{"l'homme", true, false}, {",", false, false}, {"aujourd'hui", true, true},
                            {"porte-clés", true, true}, {"-", false, false}, {"x", true, true}, {"y", true, false},
                            {"l'", true, true}}));
  EXPECT_EQ(fp::joinParts({{true, "a", false}, {true, "b", false}, {false, ",", false}, {true, "c", false},
                           {true, "", true}, {true, "d", false}, {false, "(", true}, {true, "e", false}}),
            "a b,c d (e");
  // The space before a word that gave no phonemes goes to the next part, past further empty ones.
  EXPECT_EQ(fp::joinParts({{true, "a", false}, {true, "", true}, {true, "", false}, {false, "(", false}, {true, "b", false}}),
            "a (b");
}

// Every word read without stress and every word of secondary stress, before a stressed word.
TEST(FrenchPhonologyTest, FunctionWordsAndSecondaryStress) {
  const fp::Lookup ba = [](const std::string&) -> std::optional<WordLookup> { return WordLookup::generated("ba"); };
  const char* unstressed[] = {
      "de", "les", "la", "et", "le", "des", "à", "un", "est", "du", "en", "une", "que", "qui", "a", "il",
      "pour", "dans", "plus", "sur", "au", "ce", "ou", "se", "qu", "leur", "aux", "par", "comme", "mais",
      "autres", "vous", "ne", "tout", "y", "ils", "on", "leurs", "peu", "tous", "son", "elle", "cette", "car",
      "ces", "sa", "autre", "elles", "toute", "ses", "chaque", "sans", "sous", "nous", "entre", "très", "nos",
      "dont", "où", "vos", "tel", "quand", "lors", "vers", "eu", "toutes", "tels", "près", "non", "celles",
      "furent", "me", "ceux", "notre", "quel", "cet", "telle", "quelle", "je", "ni", "mes", "chez", "ça",
      "quant", "dès", "votre", "faut", "sommes", "l", "d", "j", "m", "n", "s", "t", "c", "jusqu", "lorsqu",
      "puisqu", "te", "tu", "mon", "ma", "ton", "ta", "pas", "contre",
  };
  for (const char* word : unstressed) {
    EXPECT_EQ(fp::phonemize(std::string(word) + " chat", KokoroAneLexicon::empty(), ba), "ba bˈa") << word;
  }
  const char* secondary[] = {
      "avec", "aussi", "plusieurs", "cela", "ainsi", "beaucoup", "après", "plupart", "quelques", "encore",
      "soit", "assez", "parmi", "toujours", "afin", "presque", "alors", "avant", "mieux", "durant", "tandis",
      "rien", "depuis", "comment", "quelque", "néanmoins", "jamais", "loin", "autour", "toutefois", "lorsque",
      "puisque", "lui",
  };
  for (const char* word : secondary) {
    EXPECT_EQ(fp::phonemize(std::string(word) + " chat", KokoroAneLexicon::empty(), ba), "bˌa bˈa") << word;
  }
}

// Every letter's name, and every word that links with z, t or n (its pronunciation ending in a
// vowel, so that only the word decides; "trop" links with its p first).
TEST(FrenchLiaisonTest, EveryLetterAndLinkingWord) {
  const std::pair<const char*, const char*> letters[] = {
      {"a", "ˈa"}, {"b", "bˈe"}, {"c", "sˈe"}, {"d", "dˈe"}, {"e", "ˈə"}, {"f", "ˈɛf"}, {"g", "ʒˈe"}, {"h", "ˈaʃ"},
      {"i", "ˈi"}, {"j", "ʒˈi"}, {"k", "kˈa"}, {"l", "ˈɛl"}, {"m", "ˈɛm"}, {"n", "ˈɛn"}, {"o", "ˈo"}, {"p", "pˈe"},
      {"q", "kˈy"}, {"r", "ˈɛʁ"}, {"s", "ˈɛs"}, {"t", "tˈe"}, {"u", "ˈy"}, {"v", "vˈe"}, {"w", "dubləvˈe"}, {"x", "ˈiks"},
      {"y", "iɡʁˈɛk"}, {"z", "zˈɛd"},
  };
  for (const auto& [letter, phonemes] : letters) EXPECT_EQ(fp::spellLetters(letter), phonemes) << letter;
  const char* linksWithZ[] = {
      "plus", "nous", "vous", "sous", "dans", "pas", "mais", "très", "jamais", "trois", "moins", "puis",
      "depuis", "alors", "toujours", "après", "dès", "chez", "assez",
  };
  for (const char* word : linksWithZ) {
    EXPECT_EQ(fp::liaisonForm(word, "ba"), "baz") << word;
  }
  const char* linksWithT[] = {
      "tout", "sont", "ont", "fait", "peut", "doit", "vont", "font", "dont", "quand", "grand", "petit",
      "avant", "pendant", "devant", "était", "est", "soit", "furent", "sept", "huit", "vingt", "fort",
  };
  for (const char* word : linksWithT) {
    EXPECT_EQ(fp::liaisonForm(word, "ba"), "bat") << word;
  }
  const char* linksWithN[] = {
      "en", "on", "un", "bien", "son", "mon", "ton", "aucun", "rien", "bon", "certain", "plein", "lun",
  };
  for (const char* word : linksWithN) {
    EXPECT_EQ(fp::liaisonForm(word, "b\u0251\u0303"), "b\u0251\u0303n") << word;
  }
}

}  // namespace
}  // namespace sonwick
