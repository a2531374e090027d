// French inverse normalisation of one expression (the chain, the retry without a final mark, the
// two-word rule) and of sentences.
#include "textnorm/core/FrenchChain.h"
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/rules/CustomRules.h"

#include <gtest/gtest.h>

namespace textnorm {
namespace {

TEST(FrenchChain, OrderOfTheClasses) {
  const struct {
    const char* text;
    const char* written;
    const char* why;
  } cases[] = {
      {"un cinquième", "1/5", "fractions before ordinals (the ordinal reading is 6ᵉ)"},
      {"cinquième", "5\u1D49", "one word is no fraction"},
      {"midi", "12 h", "times"},
      {"erre esse té", "RST", "letters"},
      {"quatorze juillet", "14 juillet", "dates"},
      {"mille mètres", "1 000 m", "measures before cardinals"},
      {"deux millions", "2 millions", "the decimal scale form before cardinals"},
      {"deux mille", "2000", "a count of thousands is the cardinal's"},
      {"deux mille trois", "2003", "cardinals"},
      {"zéro six douze trente-quatre cinquante-six soixante-dix-huit", "06 12 34 56 78", "telephone last"},
      {"point virgule", ";", "punctuation"},
      {"madame", "M\u1D50\u1D49", "whitelist"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_fr(c.text).value_or("-"), c.written) << c.why;
  EXPECT_FALSE(normalize_fr("maison").has_value());
}

TEST(FrenchChain, CustomRuleWinsOverEveryGrammar) {
  custom_rules::add_rule("deux euros", "deux balles");
  custom_rules::add_rule("madame", "Mme");
  EXPECT_EQ(normalize_with_lang("Deux Euros", "fr"), "deux balles");
  EXPECT_EQ(normalize_with_lang("madame", "fr"), "Mme");
  custom_rules::clear_rules();
  EXPECT_EQ(normalize_with_lang("deux euros", "fr"), "2 \u20AC");
}

TEST(FrenchChain, OneExpressionWithRetryAndTwoWordRule) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"  deux euros  ", "2 \u20AC"},
      {"vingt et un !", "21 !"},
      {"vingt et un.", "21 ."},
      {"vingt et un \u2026", "21 \u2026"},
      {"!", "!"},
      {"  !  ", "!"},
      {"maison !", "maison !"},
      {"vingt Ans", "20 Ans"},
      {"Dix-Sept Maisons", "17 Maisons"},
      {"dix chats", "10 chats"},
      {"neuf Ans", "neuf Ans"},
      {"maison Ans", "maison Ans"},
      {"vingt grands chats", "vingt grands chats"},
      {"vingt chats !", "vingt chats !"},
      {"dix chats", "10 chats"}, {"neuf chats", "neuf chats"}, {"onze Chats", "11 Chats"}, {"dix", "10"},
      {"dix grands chats", "dix grands chats"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_with_lang(c.text, "fr"), c.written) << c.text;
}

TEST(FrenchChain, TrailingMarkSplit) {
  const struct {
    const char* text;
    const char* core;  // "-": no split
    const char* mark;
  } cases[] = {
      {"a !", "a", "!"}, {"a?", "a", "?"}, {" a  .", "a", "."}, {"a\u2026", "a", "\u2026"},
      {"!", "-", ""}, {" !", "-", ""}, {"a", "-", ""}, {"a!?", "a!", "?"},
      {"a,", "a", ","}, {"a;", "a", ";"}, {"a:", "a", ":"}, {"a-", "-", ""}, {"a)", "-", ""}, {"\u2026", "-", ""},
      {"a \t.", "a", "."}, {"\t a\n?", "a", "?"},
  };
  for (const auto& c : cases) {
    const auto split = split_trailing_punctuation(c.text);
    EXPECT_EQ(split ? std::string(split->first) : "-", c.core) << c.text;
    if (split) EXPECT_EQ(split->second, c.mark) << c.text;
  }
}

TEST(FrenchSentence, SpansThroughTheChainWithoutEnglishOptions) {
  const char* text = "j'ai payé deux euros cinquante le quatorze juillet à quatorze heures trente";
  const char* written = "j'ai payé 2,50 \u20AC le 14 juillet à 14 h 30";
  EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", {}), written);
  NormalizeOptions all;
  all.aviation_cardinals = all.keep_second_as_word = all.small_numbers_as_words = true;
  EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", all), written);
  all.max_span_tokens = 1;
  EXPECT_EQ(normalize_sentence_lang_with_options("vingt et un", "fr", all), "21") << "the limit grows past a connecting word";
  // The retry and the two-word rule belong to whole expressions, not to spans.
  EXPECT_EQ(normalize_sentence_lang_with_options("vingt chats", "fr", {}), "20 chats");
  EXPECT_EQ(normalize_sentence_lang_with_options("  ", "fr", {}), "");
}

// The pound is "une livre": a count in "un" before "livre" counts books, in any frame, where one
// in "une" is money, and "sterling" belongs to the currency's name; a count of no gender counts
// books unless a word of money stands before it in its sentence, or the pence follow.
// "une heure" with its minutes is a clock in every frame, as "deux heures" is.
TEST(FrenchSentence, OneOClockTakesItsMinutesInEveryFrame) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"il est ", ""}, {"à ", " demain"}, {"Rendez-vous à ", "."}, {"(", ")"}};
  const std::pair<const char*, const char*> forms[] = {
      {"une heure dix", "1 h 10"}, {"une heure quinze", "1 h 15"}, {"une heure cinquante-neuf", "1 h 59"},
      {"deux heures cinq", "2 h 05"}, {"une heure et demie", "1 h 30"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", {}), std::string(before) + written + after) << text;
    }
  }
}

TEST(FrenchSentence, AMasculineCountBeforeLivreCountsBooks) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"j'ai acheté ", " hier"}, {"c'est ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"un livre", "un livre"}, {"un livre neuf", "un livre neuf"}, {"vingt et un livres", "21 livres"},
      {"un livre et deux cahiers", "un livre et deux cahiers"},
      {"une livre", "une livre"}, {"une livre de beurre", "une livre de beurre"}, {"une livre cinquante", "1,50 \u00A3"},
      {"vingt et une livres", "21 livres"},
      {"deux livres", "deux livres"}, {"vingt livres", "20 livres"}, {"deux livres cinquante", "2,50 \u00A3"},
      {"cinq livres sterling", "5 \u00A3"}, {"une livre sterling", "1 \u00A3"},
      {"un euro", "1 \u20AC"}, {"un dollar", "1 $"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", {}), std::string(before) + written + after) << text;
    }
  }
  const std::pair<const char*, const char*> moneyFrames[] = {
      {"ça coûte ", ""}, {"j'ai payé ", " hier"}, {"le prix est de ", "."}, {"il me doit ", " depuis lundi"}};
  const std::pair<const char*, const char*> amounts[] = {
      {"deux livres", "2 \u00A3"}, {"vingt livres", "20 \u00A3"}, {"une livre", "1 \u00A3"}, {"un livre", "un livre"},
      {"deux euros", "2 \u20AC"}};
  for (const auto& [before, after] : moneyFrames) {
    for (const auto& [form, written] : amounts) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", {}), std::string(before) + written + after) << text;
    }
  }
  // The word of money is the clause's only: a mark that ends a clause ends it, a comma does not,
  // and it counts however far back in its clause it stands.
  EXPECT_EQ(normalize_sentence_lang_with_options("ça coûte cher. j'ai lu deux livres", "fr", {}),
            "ça coûte cher. j'ai lu deux livres");
  for (const char* mark : {".", "!", "?", ";"}) {
    const std::string kept = std::string("ça coûte cher") + mark + " j'ai lu deux livres";
    EXPECT_EQ(normalize_sentence_lang_with_options(kept, "fr", {}), kept);
    const std::string read = std::string("j'ai lu un roman") + mark + " ça coûte deux livres";
    EXPECT_EQ(normalize_sentence_lang_with_options(read, "fr", {}), std::string("j'ai lu un roman") + mark + " ça coûte 2 \u00A3");
  }
  EXPECT_EQ(normalize_sentence_lang_with_options("ça coûte cher, j'ai lu deux livres", "fr", {}), "ça coûte cher, j'ai lu 2 \u00A3");
  EXPECT_EQ(normalize_sentence_lang_with_options("le prix du vieux roman que j'ai lu hier soir chez moi était de deux livres", "fr", {}),
            "le prix du vieux roman que j'ai lu hier soir chez moi était de 2 \u00A3");
}

// Two days joined before a month are both written, in any frame ("et" inside a number too).
TEST(FrenchSentence, DaysJoinedBeforeAMonthAreAllWritten) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"nous partons ", " en famille"}, {"c'est ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"du trois au sept juin", "du 3 au 7 juin"},
      {"du premier au quinze mai", "du 1\u1D49\u02B3 au 15 mai"},
      {"le vingt et un et vingt-deux mars", "le 21 et 22 mars"},
      {"les trois, quatre et cinq juin", "les 3, 4 et 5 juin"},
      {"le premier, deux ou trois mai", "le 1\u1D49\u02B3, 2 ou 3 mai"},
      {"les vingt et un, vingt-deux et vingt-trois mars deux mille dix", "les 21, 22 et 23 mars 2010"},
      {"le dix ou onze avril deux mille dix", "le 10 ou 11 avril 2010"},
      {"le vingt et un juillet", "le 21 juillet"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", {}), std::string(before) + written + after) << text;
    }
  }
}

// A whole count of thousands is one number written in digits, grouped as each class groups them
// (a cardinal's digits run on, an amount's go by three), alone, before a noun or at a sentence's end.
TEST(FrenchSentence, AWholeCountOfThousandsIsWrittenInDigits) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"il y a ", ""}, {"en l'an ", " déjà"}, {"c'est ", "."}};
  const struct {
    const char* count;
    const char* digits;
    const char* amount;
  } counts[] = {{"deux", "2000", "2 000"},
                {"dix", "10000", "10 000"},
                {"cinquante", "50000", "50 000"},
                {"cent", "100000", "100 000"},
                {"deux cent cinquante", "250000", "250 000"}};
  for (const auto& [before, after] : frames) {
    for (const auto& c : counts) {
      const std::string spoken = std::string(c.count) + " mille";
      const std::pair<std::string, std::string> forms[] = {{spoken, c.digits},
                                                           {spoken + " personnes", std::string(c.digits) + " personnes"},
                                                           {spoken + " ans", std::string(c.digits) + " ans"},
                                                           {spoken + " euros", std::string(c.amount) + " \u20AC"}};
      for (const auto& [form, written] : forms) {
        const std::string text = std::string(before) + form + after;
        EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", {}), std::string(before) + written + after) << text;
      }
    }
  }
}

// Counts joined before one count's scale word share it where each is smaller than the number
// before it, with each joiner and scale, in any frame; a number that holds "et" is one number,
// and a count not smaller keeps its own value.
TEST(FrenchSentence, JoinedCountsShareTheLastOnesScale) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"il y avait ", " personnes"}, {"environ ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"deux ou trois millions", "2 ou 3 millions"},
      {"deux à trois milliards", "2 à 3 milliards"},
      {"deux et trois millions", "2 et 3 millions"},
      {"un ou deux millions", "1 ou 2 millions"},
      {"deux, trois ou quatre millions", "2, 3 ou 4 millions"},
      {"cinq ou six cents", "500 ou 600"},
      {"deux ou trois mille", "2000 ou 3000"},
      {"vingt ou trente mille", "20000 ou 30000"},
      {"deux ou trois cent mille", "200000 ou 300000"},
      {"quinze ou deux cents", "15 ou 200"},
      {"vingt et un mille", "21000"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", {}), std::string(before) + written + after) << text;
    }
  }
}

// A compound number below a hundred is one number however the recogniser writes it, with blanks,
// with hyphens or both, alone or after a scale word, in any frame; "et" joins a one to a tens word.
TEST(FrenchSentence, CompoundNumbersReadWithBlanksOrHyphens) {
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"il a ", " ans"}, {"en ", " jours"}, {"au chapitre ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"soixante dix", "70"},           {"soixante et onze", "71"},        {"soixante douze", "72"},
      {"soixante dix sept", "77"},      {"soixante-dix-neuf", "79"},       {"quatre vingts", "80"},
      {"quatre vingt un", "81"},        {"quatre-vingt-neuf", "89"},       {"quatre vingt dix", "90"},
      {"quatre vingt onze", "91"},      {"quatre vingt dix neuf", "99"},   {"quatre-vingt dix neuf", "99"},
      {"quatre vingt-dix-neuf", "99"},  {"vingt et un", "21"},             {"vingt-et-un", "21"},
      {"trente et un", "31"},           {"cinquante et une", "51"},        {"vingt trois", "23"},
      {"dix sept", "17"},               {"dix-neuf", "19"},                {"septante cinq", "75"},
      {"nonante neuf", "99"},           {"deux cent quatre vingt dix", "290"},
      {"mille neuf cent quatre vingt dix neuf", "1999"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_lang_with_options(text, "fr", {}), std::string(before) + written + after) << text;
    }
  }
}

}  // namespace
}  // namespace textnorm
