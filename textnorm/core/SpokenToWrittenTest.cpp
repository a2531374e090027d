// Sentences in every language whose driver is the sentence loop over a chain.
#include "textnorm/core/SpokenToWritten.h"
#include "textnorm/core/Determiner.h"
#include "textnorm/core/SubjectPronoun.h"
#include "textnorm/rules/CustomRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace textnorm {
namespace {

struct SentenceCase {
  const char* language;
  const char* text;
  const char* written;
};

void expectSentences(std::initializer_list<SentenceCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_sentence_with_max_span_lang(c.text, c.language, 16), c.written) << c.language << ": " << c.text;
  }
}

// Each language code goes to its own driver through every entry; any other code, the empty one
// and the upper-cased ones too, is English.
TEST(LanguageCodes, GoToTheirOwnDrivers) {
  const struct {
    const char* language;
    const char* text;
    const char* written;
  } cases[] = {
      {"en", "twenty five", "25"}, {"", "twenty five", "25"}, {"xx", "twenty five", "25"}, {"EN", "twenty five", "25"},
      {"de", "fünfundzwanzig euro", "€25"}, {"DE", "fünfundzwanzig euro", "fünfundzwanzig euro"},
      {"es", "veinticinco euros", "€25"}, {"ES", "veinticinco euros", "veinticinco euros"},
      {"fr", "vingt-cinq euros", "25 \u20AC"}, {"FR", "vingt-cinq euros", "vingt-cinq euros"},
      {"hi", "\u092A\u091A\u094D\u091A\u0940\u0938", "\u0968\u096B"}, {"ja", "\u4E8C\u5341\u4E94", "25"},
      {"zh", "\u4E8C\u5341\u4E94", "25"}, {"en", "\u4E8C\u5341\u4E94", "\u4E8C\u5341\u4E94"},
      {"de", "twenty five", "twenty five"}, {"es", "twenty five", "twenty five"}, {"fr", "twenty five", "twenty five"},
  };
  NormalizeOptions options;
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_with_lang(c.text, c.language), c.written) << "input: " << c.language << " " << c.text;
    EXPECT_EQ(normalize_sentence_with_max_span_lang(c.text, c.language, 16), c.written) << c.language << " " << c.text;
    EXPECT_EQ(normalize_sentence_lang_with_options(c.text, c.language, options), c.written) << c.language << " " << c.text;
  }
}

// Without a span given, a reading takes at most 16 words: a custom rule of 16 words is read in a
// sentence, one of 17 is not (no shorter span reads, so nothing grows past the limit), unless the
// caller's span takes it.
TEST(SpanLimit, SixteenWordsWhenNoneIsGiven) {
  const std::string sixteen = "alfa bravo charlie delta echo foxtrot golf hotel india juliett kilo lima mike november oscar papa";
  const std::string seventeen = sixteen + " quebec";
  const NormalizeOptions unset;
  NormalizeOptions wider;
  wider.max_span_tokens = 17;
  for (const char* language : {"en", "de", "es", "fr"}) {
    custom_rules::add_rule(sixteen, "<16>");
    EXPECT_EQ(normalize_sentence_lang_with_options("say " + sixteen + " now", language, unset), "say <16> now") << language;
    custom_rules::clear_rules();
    custom_rules::add_rule(seventeen, "<17>");
    EXPECT_EQ(normalize_sentence_lang_with_options("say " + seventeen + " now", language, unset), "say " + seventeen + " now")
        << language;
    EXPECT_EQ(normalize_sentence_lang_with_options("say " + seventeen + " now", language, wider), "say <17> now") << language;
    custom_rules::clear_rules();
  }
}

// A number longer than the span limit is read whole wherever its connecting words fall: one
// short of the limit, at it, or past it. The number stands after "it was", so that its words
// are counted from the loop's position there.
TEST(SpanLimit, ANumberPastItIsReadWholeWhereverItsAndFalls) {
  // Ending in "hundred", of 14, 15 and 16 words: the "and" after them is the 15th, 16th or 17th.
  const std::string fourteen = "twelve billion three hundred forty five million six hundred seventy eight thousand nine hundred";
  const std::string fifteen = "twelve billion three hundred forty five million six hundred and seventy eight thousand nine hundred";
  const std::string sixteen =
      "twelve billion three hundred and forty five million six hundred and seventy eight thousand nine hundred";
  const struct {
    std::string number;
    const char* written;
  } cases[] = {
      {fifteen, "12345678900"},                        // 15 words
      {sixteen, "12345678900"},                        // 16 words, at the limit
      {fourteen + " and one", "12345678901"},          // 16 words, "and" at 15
      {fourteen + " and twenty one", "12345678921"},   // 17 words, "and" at 15
      {fifteen + " and one", "12345678901"},           // 17 words, "and" at 16
      {fifteen + " and twenty one", "12345678921"},    // 18 words, "and" at 16
      {sixteen + " and one", "12345678901"},           // 18 words, "and" at 17
      {sixteen + " and twenty one", "12345678921"},    // 19 words, "and" at 17
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_sentence_lang_with_options("it was " + c.number + " today", "en", NormalizeOptions{}),
              std::string("it was ") + c.written + " today")
        << c.number;
  }
}

// A spoken address is only the words that spell it: the words of the sentence around it keep
// their blanks, before it and after it.
TEST(SpokenAddressInASentence, TakesOnlyTheWordsThatSpellIt) {
  expectSentences({
      {"en", "send it to john dot smith at gmail dot com please", "send it to john.smith@gmail.com please"},
      {"en", "my email is john dot smith at gmail dot com", "my email is john.smith@gmail.com"},
      {"en", "please email john dot smith at gmail dot com today", "please email john.smith@gmail.com today"},
      {"en", "write to j d smith at example dot com", "write to jdsmith@example.com"},
      {"en", "visit example dot com now", "visit example.com now"},
      {"en", "mail user underscore one at mail dot co dot uk soon", "mail user_1@mail.co.uk soon"},
      {"es", "mi correo es juan punto perez arroba gmail punto com", "mi correo es juan.perez@gmail.com"},
      {"es", "escribe juan arroba correo punto com por favor", "escribe juan@correo.com por favor"},
      {"es", "manda todo a ana punto maria arroba correo punto es hoy", "manda todo a ana.maria@correo.es hoy"},
      {"de", "schreib an max punkt muster at web punkt de bitte", "schreib an max.muster@web.de bitte"},
      {"de", "meine adresse ist anna at firma punkt de", "meine adresse ist anna@firma.de"},
      {"fr", "mon adresse est jean point dupont arobase gmail point com merci",
       "mon adresse est jean.dupont@gmail.com merci"},
      {"fr", "écris à jean tiret du bas dupont arobase exemple point fr", "écris à jean_dupont@exemple.fr"},
      // A spelled letter joins the word after it, as in "j d smith": a dot is written only where
      // one is spoken.
      {"en", "send it to john dot a smith at gmail dot com please", "send it to john.asmith@gmail.com please"},
      {"en", "send it to john dot a dot smith at gmail dot com please", "send it to john.a.smith@gmail.com please"},
      {"es", "envíalo a juan punto a perez arroba gmail punto com por favor", "envíalo a juan.aperez@gmail.com por favor"},
      {"de", "schick es an hans punkt a müller at gmail punkt com bitte", "schick es an hans.amüller@gmail.com bitte"},
      {"fr", "envoie le à jean point a dupont arobase gmail point com merci", "envoie le à jean.adupont@gmail.com merci"},
  });
}

struct Frame {
  const char* before;
  const char* after;
};
struct Form {
  const char* spoken;
  const char* written;
};

// Every form in every frame: the words of the frame come back as they were said, and the form
// as its written form.
void expectFramed(const char* language, std::initializer_list<Frame> frames, const std::vector<Form>& forms) {
  for (const auto& frame : frames) {
    for (const auto& form : forms) {
      const std::string text = std::string(frame.before) + form.spoken + frame.after;
      const std::string written = std::string(frame.before) + form.written + frame.after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language, 16), written) << language << ": " << text;
    }
  }
}

// A web, e-mail or IP address in a sentence is the words that spell it and no more, in every
// place a sentence puts it.
TEST(SpokenAddressInASentence, EveryFormInEveryFrame) {
  expectFramed("en",
               {{"visit ", " today"}, {"type ", " in the address bar"}, {"", " please"}, {"", ""}, {"my site is ", "."},
                {"is it ", "?"}, {"email me at ", " now"}, {"open ", ", then wait"}},
               {{"w w w dot bbc dot co dot uk slash news", "www.bbc.co.uk/news"},
                {"one two seven dot zero dot zero dot one", "127.0.0.1"},
                {"one nine two dot one six eight dot one dot one", "192.168.1.1"},
                {"h t t p s colon slash slash example dot com", "https://example.com"},
                {"http colon slash slash example dot org slash docs", "http://example.org/docs"},
                {"example dot com", "example.com"},
                {"j smith at gmail dot com", "jsmith@gmail.com"},
                {"john dot smith at example dot co dot uk", "john.smith@example.co.uk"},
                // A country code that is a word of the sentence, a port, several slashes, a
                // letter before a digit word.
                {"w w w dot example dot it slash shop slash cart", "www.example.it/shop/cart"},
                {"w w w dot shop dot co dot at slash cart", "www.shop.co.at/cart"},
                {"anna at firma dot at", "anna@firma.at"},
                {"h t t p colon slash slash api dot example dot io colon eight zero eight zero slash v one slash users",
                 "http://api.example.io:8080/v1/users"},
                {"w w w dot example dot com colon four four three", "www.example.com:443"}});
  expectFramed("es",
               {{"visita ", " hoy"}, {"escribe ", " en la barra de direcciones"}, {"", " por favor"}, {"", ""},
                {"la página es ", "."}, {"mi correo es ", ", gracias"}},
               {{"w w w punto ejemplo punto com", "www.ejemplo.com"},
                {"hache te te pe ese dos puntos barra barra ejemplo punto com", "https://ejemplo.com"},
                {"uno nueve dos punto uno seis ocho punto uno punto uno", "192.168.1.1"},
                {"ana arroba correo punto es", "ana@correo.es"},
                {"juan punto perez arroba gmail punto com", "juan.perez@gmail.com"},
                // Longer than the span limit: it grows while the address still reads.
                {"hache te te pe ese dos puntos barra barra ejemplo punto com dos puntos ocho cero ocho cero barra login",
                 "https://ejemplo.com:8080/login"}});
  expectFramed("de",
               {{"besuche ", " heute"}, {"gib ", " in die adressleiste ein"}, {"", " bitte"}, {"", ""},
                {"die seite ist ", "."}, {"ist es ", "?"}},
               {{"w w w punkt beispiel punkt de", "www.beispiel.de"},
                {"h t t p s doppelpunkt slash slash beispiel punkt de", "https://beispiel.de"},
                {"eins neun zwei punkt eins sechs acht punkt eins punkt eins", "192.168.1.1"},
                {"anna at firma punkt de", "anna@firma.de"},
                {"max punkt muster at web punkt de", "max.muster@web.de"},
                {"w w w punkt beispiel punkt at slash kontakt", "www.beispiel.at/kontakt"},
                {"max at firma punkt at", "max@firma.at"},
                {"h t t p s doppelpunkt slash slash beispiel punkt de doppelpunkt acht null acht null slash login",
                 "https://beispiel.de:8080/login"}});
  expectFramed("fr",
               {{"visitez ", " aujourd'hui"}, {"tapez ", " dans la barre d'adresse"}, {"", " merci"}, {"", ""},
                {"le site est ", "."}, {"c'est ", " ?"}},
               {{"w w w point exemple point fr", "www.exemple.fr"},
                {"h t t p s deux points slash slash exemple point fr", "https://exemple.fr"},
                {"un neuf deux point un six huit point un point un", "192.168.1.1"},
                {"jean point dupont arobase gmail point com", "jean.dupont@gmail.com"},
                {"h t t p s deux points slash slash exemple point fr deux points huit zéro huit zéro slash login",
                 "https://exemple.fr:8080/login"}});
}

// An IP address said with "point", a hyphen said inside a host, and "w w w" said without its dot
// are the address in every frame, the quotation marks of each language's typography too.
TEST(SpokenAddressInASentence, APointAHyphenAndAStartWithoutItsDotInEveryFrame) {
  expectFramed("en",
               {{"visit ", " today"}, {"type ", " in the address bar"}, {"", " please"}, {"", ""}, {"my site is ", "."},
                {"ping ", ", then wait"}, {"i said \u201C", "\u201D"}, {"he said \"", "\""}, {"he said '", "'"},
                {"he said \" ", " \""}, {"see ( ", " )"}, {"'", "' today"}},
               {{"one nine two point one six eight point one point one", "192.168.1.1"},
                {"ten point zero point zero point one", "10.0.0.1"},
                {"my dash site dot com", "my-site.com"},
                {"my hyphen site dot co dot uk", "my-site.co.uk"},
                {"w w w bbc dot com", "www.bbc.com"},
                {"w w w bbc dot co dot uk", "www.bbc.co.uk"},
                {"w w w dot bbc dot com", "www.bbc.com"},
                {"www bbc dot com", "www.bbc.com"},
                {"www dot bbc dot co dot uk", "www.bbc.co.uk"}});
  expectFramed("de",
               {{"besuche ", " heute"}, {"", ""}, {"die seite ist ", "."}, {"er sagte \u201E", "\u201C"},
                {"er sagte \u00BB", "\u00AB"}, {"er sagte \u201A", "\u2018"}, {"", " bitte"}, {"er sagte \u201E ", " \u201C"},
                {"er sagte '", "'"}},
               {{"w w w punkt zeit punkt de", "www.zeit.de"},
                {"w w w zeit punkt de", "www.zeit.de"},
                {"www zeit punkt de", "www.zeit.de"},
                {"meine bindestrich seite punkt de", "meine-seite.de"}});
  expectFramed("es",
               {{"visita ", " hoy"}, {"", ""}, {"la p\u00E1gina es ", "."}, {"dijo \u00AB", "\u00BB"}, {"dijo \u00AB ", " \u00BB"},
                {"escribe ", " en la barra de direcciones"}},
               {{"w w w punto ejemplo punto com", "www.ejemplo.com"},
                {"w w w ejemplo punto com", "www.ejemplo.com"},
                {"www ejemplo punto com", "www.ejemplo.com"},
                {"mi guion sitio punto com", "mi-sitio.com"},
                {"mi gui\u00F3n sitio punto com", "mi-sitio.com"}});
  expectFramed("fr",
               {{"visitez ", " aujourd'hui"}, {"", ""}, {"le site est ", "."}, {"il a dit \u00AB", "\u00BB"}, {"il a dit \u00AB ", " \u00BB"},
                {"il a dit \u2039", "\u203A"}},
               {{"w w w point exemple point fr", "www.exemple.fr"},
                {"w w w exemple point fr", "www.exemple.fr"},
                {"www exemple point fr", "www.exemple.fr"},
                {"mon tiret site point fr", "mon-site.fr"}});
  // Amounts in the same quotation marks are read as they are without them.
  expectSentences({{"de", "er sagte \u201Ezwanzig euro\u201C", "er sagte \u201E\u20AC20\u201C"},
                   {"es", "dijo \u00ABveinte euros\u00BB", "dijo \u00AB\u20AC20\u00BB"},
                   {"fr", "il a dit \u00ABvingt euros\u00BB", "il a dit \u00AB20 \u20AC\u00BB"},
                   // "w w w" with no dot anywhere after it starts no address.
                   {"en", "w w w today", "w w w today"},
                   {"en", "www today", "www today"},
                   {"de", "w w w heute", "w w w heute"}});
}

// The other ways of saying an address's "www", its "@" and its marks read as the plain ones, in
// the frames that say an address: after a verb that takes it as object ("said", "put", "lautet",
// "heißt", "tipp"), after "is", before "please", before a full stop and after a comma.
TEST(SpokenAddressInASentence, EveryWayOfSayingItsWordsInEveryFrame) {
  expectFramed("en",
               {{"", ""}, {"visit ", " today"}, {"i said ", ""}, {"she said ", " please"}, {"put ", " please"},
                {"type ", " in the address bar"}, {"i spelled ", ""}, {"he dictated ", ""}, {"my address is ", "."}, {"ok, ", " please"}},
               {{"double u double u double u dot bbc dot com", "www.bbc.com"},
                {"double you double you double you dot bbc dot com", "www.bbc.com"},
                {"dub dub dub dot bbc dot com", "www.bbc.com"},
                {"double-u double-u double-u dot bbc dot com", "www.bbc.com"},
                {"w. w. w. dot bbc dot com", "www.bbc.com"},
                {"triple w dot bbc dot com", "www.bbc.com"},
                {"three w dot bbc dot com", "www.bbc.com"},
                {"anna at gmail dot com", "anna@gmail.com"},
                {"anna at sign gmail dot com", "anna@gmail.com"},
                {"j smith at symbol gmail dot com", "jsmith@gmail.com"},
                {"anna at gmail period com", "anna@gmail.com"},
                {"john o five at gmail dot com", "john05@gmail.com"},
                {"example dot com forward slash login", "example.com/login"},
                {"h t t p s colon forward slash forward slash example dot com", "https://example.com"}});
  expectFramed("de",
               {{"", ""}, {"geh auf ", " bitte"}, {"meine adresse lautet ", "."}, {"sie heißt ", ""},
                {"tipp ", " in die adresszeile"}, {"ja, ", " bitte"}},
               {{"weh weh weh punkt spiegel punkt de", "www.spiegel.de"},
                {"anna at web punkt de", "anna@web.de"},
                {"anna ät web punkt de", "anna@web.de"},
                {"anna klammeraffe web punkt de", "anna@web.de"},
                // The English "dot" and "at" of an address, which German, Spanish and French
                // speakers say too.
                {"anna at web dot de", "anna@web.de"},
                {"spiegel dot de slash politik", "spiegel.de/politik"}});
  expectFramed("es", {{"", ""}, {"visita ", " hoy"}, {"mi correo es ", "."}, {"escribe ", " por favor"}, {"vale, ", ""}},
               {{"uve doble uve doble uve doble punto marca punto com", "www.marca.com"},
                {"doble uve doble uve doble uve punto marca punto com", "www.marca.com"},
                {"triple w punto marca punto com", "www.marca.com"},
                {"tres w punto marca punto com", "www.marca.com"},
                {"tres uve doble punto marca punto com", "www.marca.com"},
                {"tres doble ve punto marca punto com", "www.marca.com"},
                {"marca punto com slash futbol", "marca.com/futbol"},
                {"marca punto com barra inclinada futbol", "marca.com/futbol"},
                {"ana at marca dot com", "ana@marca.com"},
                {"marca dot com slash futbol", "marca.com/futbol"}});
  expectFramed("fr", {{"", ""}, {"allez sur ", " merci"}, {"écris à ", ""}, {"le site est ", "."}, {"alors, ", " merci"}},
               {{"double v double v double v point lemonde point fr", "www.lemonde.fr"},
                {"double vé double vé double vé point lemonde point fr", "www.lemonde.fr"},
                {"trois w point lemonde point fr", "www.lemonde.fr"},
                {"triple w point lemonde point fr", "www.lemonde.fr"},
                {"trois double v point lemonde point fr", "www.lemonde.fr"},
                {"trois double vé point lemonde point fr", "www.lemonde.fr"},
                {"jean arrobase gmail point com", "jean@gmail.com"},
                {"jean arobas gmail point com", "jean@gmail.com"},
                {"lemonde point fr barre oblique sport", "lemonde.fr/sport"},
                {"jean at gmail dot com", "jean@gmail.com"},
                {"lemonde dot fr slash sport", "lemonde.fr/sport"}});
  // The same words spell no address where none follows, nor a "www" said another way without its
  // dot, and the word after a subject is its verb, no host's name.
  expectSentences({
      {"en", "the at sign is a symbol", "the at sign is a symbol"},
      {"en", "double you double you double you", "double you double you double you"},
      {"en", "i like dub dub dub music", "i like dub dub dub music"},
      {"en", "use a forward slash here", "use a forward slash here"},
      {"en", "look at this dot", "look at this dot"},
      {"en", "three w's", "3 w's"},
      {"en", "dub dub dub music dot com", "dub dub dub music.com"},
      {"de", "weh weh weh spiegel punkt de", "weh weh weh spiegel.de"},
      {"es", "compré tres w", "compré tres w"},
      {"en", "we use dot net at work", "we use dot net at work"},
      {"en", "they love dot com names", "they love dot com names"},
      {"de", "das tut weh weh weh", "das tut weh weh weh"},
      {"de", "der klammeraffe ist ein zeichen", "der klammeraffe ist ein zeichen"},
      {"fr", "il y a trois w dans le mot", "il y a trois w dans le mot"},
      {"fr", "l'arrobase est un signe", "l'arrobase est un signe"},
      {"fr", "une barre oblique", "une barre oblique"},
      {"es", "el slash es un guitarrista", "el slash es un guitarrista"},
      {"de", "wir treffen uns at home", "wir treffen uns at home"},
      {"de", "ein dot ist ein punkt", "ein dot ist ein punkt"},
      {"es", "escribe a ana at gmail", "escribe a ana at gmail"},
      {"fr", "le dot est rouge", "le dot est rouge"},
      // An e-mail address in quotation marks with blanks inside them, and an apostrophe inside or
      // after a word, which opens no quotation.
      {"fr", "\u00AB luc arobase free point fr \u00BB", "\u00AB luc@free.fr \u00BB"},
      {"en", "\" kate at gmail dot com \"", "\" kate@gmail.com \""},
      {"en", "'kate at gmail dot com'", "'kate@gmail.com'"},
      {"en", "( kate at gmail dot com )", "( kate@gmail.com )"},
      {"en", "send it to o'brien at gmail dot com", "send it to o'brien@gmail.com"},
      {"en", "the students' site is example dot com", "the students' site is example.com"},
      // The marks of a query only after a path's slash, and with a part after them.
      {"en", "is it example dot com question mark", "is it example.com ?"},
      {"en", "example dot com slash search question mark", "example.com/search ?"},
      {"en", "example dot com slash a hash", "example.com/a hash"},
      {"en", "two plus two equals four", "2 + 2 = 4"},
      {"en", "the local host was kind", "the local host was kind"},
      {"de", "geh auf beispiel punkt de slash suche gleich", "geh auf beispiel.de/suche gleich"},
  });
}

// A determiner, any number of adjectives and a noun before a verb are its subject, so the verb's
// object before "at" is no name.
TEST(SpokenAddressInASentence, ANounSubjectTakesAnyNumberOfAdjectives) {
  const struct {
    const char* language;
    const char* determiner;
    std::vector<const char*> adjectives;
    const char* rest;
    const char* written;
  } languages[] = {
      {"en", "the ", {"nice ", "old ", "friendly ", "big "}, "customer buys books at amazon dot com",
       "customer buys books at amazon.com"},
      {"de", "der ", {"kleine ", "große ", "alte ", "neue "}, "kunde kauft bücher at amazon punkt de",
       "kunde kauft bücher at amazon.de"},
  };
  for (const auto& l : languages) {
    std::string adjectives;
    for (std::size_t count = 0; count <= l.adjectives.size(); ++count) {
      const std::string before = l.determiner + adjectives;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(before + l.rest, l.language, 16), before + l.written)
          << l.language << ": " << count << " adjectives";
      if (count < l.adjectives.size()) adjectives += l.adjectives[count];
    }
  }
}

// The verbs that say, type or spell an address take it as their object, in each of their forms.
TEST(SpokenAddressInASentence, VerbsOfSayingOrTypingTakeTheAddress) {
  for (const char* verb : {"say", "says", "said", "saying", "put", "puts", "spell", "spelled", "spells", "dictate",
                           "dictated", "dictating"}) {
    EXPECT_TRUE(is_address_verb("en", verb)) << verb;
  }
  for (const char* verb : {"tipp", "tippe", "tippt", "tippen", "tippte", "getippt", "lautet", "lauten", "heißt", "heißen"}) {
    EXPECT_TRUE(is_address_verb("de", verb)) << verb;
  }
  for (const char* word : {"putt", "sayer", "spelt"}) EXPECT_FALSE(is_address_verb("en", word)) << word;
  for (const char* word : {"laut", "heiß", "tippel"}) EXPECT_FALSE(is_address_verb("de", word)) << word;
}

// A word of the sentence ("mein", "mi", "mon", "my") said between two separators is a label of the
// address, and so is one a hyphen or an underscore joins to the next; the underscore's words of
// each language are one mark; before a dot alone such a word is still the sentence's.
TEST(SpokenAddressInASentence, ASentenceWordBetweenSeparatorsIsALabel) {
  expectFramed("en", {{"visit ", " today"}, {"", ""}, {"my site is ", "."}},
               {{"w w w dot my dash shop dot com", "www.my-shop.com"},
                {"w w w dot my hyphen shop dot com", "www.my-shop.com"},
                {"john underscore smith at gmail dot com", "john_smith@gmail.com"}});
  expectFramed("de", {{"geh auf ", ""}, {"die seite ist ", "."}, {"", " bitte"}},
               {{"w w w punkt mein bindestrich shop punkt de", "www.mein-shop.de"},
                {"w w w punkt die bindestrich bahn punkt de", "www.die-bahn.de"},
                {"info at mein bindestrich shop punkt de", "info@mein-shop.de"},
                {"w w w punkt shop punkt mein punkt de", "www.shop.mein.de"},
                {"max unterstrich muster at web punkt de", "max_muster@web.de"}});
  expectFramed("es", {{"visita ", " hoy"}, {"", ""}, {"mi correo es ", ", gracias"}},
               {{"w w w punto mi guion tienda punto es", "www.mi-tienda.es"},
                {"w w w punto la guión casa punto com", "www.la-casa.com"},
                {"pepe guion bajo lopez arroba gmail punto com", "pepe_lopez@gmail.com"},
                {"pepe guión bajo lopez arroba gmail punto com", "pepe_lopez@gmail.com"},
                {"pepe barra baja lopez arroba gmail punto com", "pepe_lopez@gmail.com"},
                {"pepe guion lopez arroba gmail punto com", "pepe-lopez@gmail.com"}});
  expectFramed("fr", {{"va sur ", ""}, {"le site est ", "."}, {"", " merci"}},
               {{"w w w point mon tiret shop point fr", "www.mon-shop.fr"},
                {"jean tiret bas dupont arobase gmail point com", "jean_dupont@gmail.com"},
                {"jean tiret du bas dupont arobase gmail point com", "jean_dupont@gmail.com"},
                {"jean sous-tiret dupont arobase gmail point com", "jean_dupont@gmail.com"}});
  expectSentences({
      {"de", "mein bindestrich shop punkt de", "mein-shop.de"},
      {"de", "mein shop punkt de", "mein shop.de"},
      {"es", "mi correo es ana arroba correo punto es", "mi correo es ana@correo.es"},
      {"de", "die seite ist w w w punkt beispiel punkt de", "die seite ist www.beispiel.de"},
  });
}

// A quarter or half past, or a quarter to, take "o'clock" after the hour as said; an hour cut out
// of a number that goes on is no hour.
TEST(EnglishSentence, AClockHourIsWholeAndNoZeroOfOclock) {
  expectFramed("en", {{"", ""}, {"meet me at ", " sharp"}, {"at ", "."}},
               {{"half past eight o'clock", "08:30"}, {"quarter past nine o'clock", "09:15"},
                {"quarter to nine o'clock", "08:45"}, {"half past eight o clock", "08:30"}, {"half past eight", "08:30"},
                {"half past twenty five", "half past 25"}, {"ten to twenty five", "10 to 25"}, {"six twenty five", "06:25"}});
  expectSentences({{"en", "at ten to twenty", "at 19:50"}, {"en", "it costs a million and a half dollars", "it costs $1.5 million"},
                   {"en", "two billion and a half dollars", "$2.5 billion"}, {"en", "one and a half dollars", "$1.50"},
                   {"es", "son las treinta y dos", "son las 32"}, {"es", "son las veinticuatro y cuarto", "son las 24:15"},
                   {"es", "son las veinte y dos", "son las 20:02"}});
}

// "minus" after a number is the operator between two numbers, in each language; alone before a
// number it is its sign.
TEST(DictatedSentence, MinusAfterANumberIsTheOperator) {
  expectSentences({{"en", "ten minus three equals seven", "10 - 3 = 7"}, {"en", "minus three degrees", "-3 degrees"},
                   {"en", "it is minus three", "it is -3"}, {"de", "zehn minus drei ist sieben", "10 - 3 ist sieben"},
                   {"es", "diez menos tres es siete", "10 - 3 es siete"}, {"fr", "dix moins trois égale sept", "10 - 3 égale sept"},
                   {"es", "son las tres menos cuarto", "son las 2:45"}});
}

// An hour said right after "at" is the sentence's time, and the "at" after it the place's; a name
// of digits said one by one, or an hour after another word, is still the name.
TEST(SpokenAddressInASentence, AnHourAfterAtIsNoName) {
  expectFramed("en", {{"meet ", ""}, {"we eat ", " tonight"}},
               {{"at eight at cafe dot com", "at 8 at cafe.com"}, {"at twelve at cafe dot com", "at 12 at cafe.com"},
                {"at one at cafe dot com", "at 1 at cafe.com"}, {"at one two at cafe dot com", "at 12@cafe.com"},
                {"to eight at cafe dot com", "to 8@cafe.com"}});
}

// A name or a noun that opens its clause before a verb and the verb's object is the subject: the
// object before "at" is no name. A verb said to someone there, or a name right before "at", still
// begins one.
TEST(SpokenAddressInASentence, ANameOpeningAClauseBeforeAVerbIsASubject) {
  expectFramed("en", {{"", ""}, {"so, ", " today"}},
               {{"Anna buys books at amazon dot com", "Anna buys books at amazon.com"},
                {"anna buys books at amazon dot com", "anna buys books at amazon.com"},
                {"Peter bought cheap shoes at zalando dot com", "Peter bought cheap shoes at zalando.com"},
                {"customers buy tickets at ticketmaster dot com", "customers buy tickets at ticketmaster.com"},
                {"Anna emailed john at gmail dot com", "Anna emailed john@gmail.com"},
                {"email john at gmail dot com", "email john@gmail.com"},
                {"anna at gmail dot com", "anna@gmail.com"},
                {"mary banks at gmail dot com", "mary banks@gmail.com"}});
  expectFramed("de", {{"", ""}, {"ja, ", ""}},
               {{"Anna kauft bücher at amazon punkt de", "Anna kauft bücher at amazon.de"},
                {"anna kauft billige bücher at amazon punkt de", "anna kauft billige bücher at amazon.de"},
                {"Peter bestellte tickets at eventim punkt de", "Peter bestellte tickets at eventim.de"},
                {"Anna schreibt jürgen at gmx punkt de", "Anna schreibt jürgen@gmx.de"},
                {"frag jürgen at gmx punkt de", "frag jürgen@gmx.de"},
                {"anna schmidt at gmx punkt de", "anna schmidt@gmx.de"}});
}

// A count said before a word of thanks, right after it or after "de" or "fois", thanks and counts
// nothing; before anything else it is read.
TEST(DictatedSentence, ACountBeforeAWordOfThanksStays) {
  expectFramed("es", {{"", ""}, {"", " por todo"}, {"bueno, ", "."}},
               {{"mil gracias", "mil gracias"}, {"Mil gracias", "Mil gracias"}, {"un millón de gracias", "un millón de gracias"},
                {"mil personas", "1000 personas"}});
  expectFramed("fr", {{"", ""}, {"", " pour tout"}, {"alors ", "."}},
               {{"mille mercis", "mille mercis"}, {"mille fois merci", "mille fois merci"}, {"mille personnes", "1000 personnes"}});
  expectFramed("de", {{"", ""}, {"", " für alles"}, {"ja, ", "."}},
               {{"tausend dank", "tausend dank"}, {"zweitausend euro", "€2000"}});
}

// A German number word alone after the article "ein" is a noun where no noun it counts follows
// ("ein elf spielt"); a number "ein" begins, or one before its noun, is read.
TEST(DictatedSentence, AGermanNumberAfterEinIsANounWithoutItsNoun) {
  expectFramed("de", {{"", ""}, {"heute ", ""}, {"ja, ", " heute"}},
               {{"ein elf spielt", "ein elf spielt"}, {"ein elf gewinnt", "ein elf gewinnt"}, {"ein zwölf ist gut", "ein zwölf ist gut"},
                {"ein elf jahre altes kind", "ein 11 jahre altes kind"}, {"ein hundert euro", "€100"}});
  expectSentences({{"de", "um halb neun uhr", "um 08:30 Uhr"}, {"de", "um zwanzig nach acht uhr abends", "um 08:20 Uhr abends"},
                   {"de", "um acht uhr", "um 8 Uhr"}});
  expectSentences({{"de", "das ist ein elf.", "das ist ein elf."}, {"de", "um halb eins", "um 12:30 Uhr"},
                   {"de", "es ist fünf vor eins", "es ist 12:55 Uhr"}});
}

// A German number after an article and an adjective, before a verb or the clause's end, is a noun
// (the team: "die deutsche elf spielt"), and "elf" after a masculine article is the elf, for each
// article and each frame; before a noun it counts, after a preposition's feminine "der" or with a
// verb in the past it counts.
TEST(DictatedSentence, AGermanNumberAfterAnArticleAndAdjectiveIsANoun) {
  expectFramed("de", {{"", ""}, {"heute ", ""}, {"ja, ", " heute"}},
               {{"die deutsche elf spielt", "die deutsche elf spielt"}, {"die erste elf ist gut", "die erste elf ist gut"},
                {"eine glatte eins", "eine glatte eins"}, {"der elf im märchen", "der elf im märchen"},
                {"dem elf gefiel es", "dem elf gefiel es"}, {"den elf sah ich", "den elf sah ich"},
                {"der elf jahre alte junge", "der 11 jahre alte junge"}, {"mit der elf fahren", "mit der 11 fahren"},
                {"die letzten zwanzig seiten", "die letzten 20 seiten"}, {"die deutschen zwanzig euro", "die deutschen €20"},
                {"die elf spieler", "die 11 spieler"}});
}

// A unit and a tens word said apart are two numbers of a Spanish sentence, not their digits
// joined; at a time's article they are its hour and minutes.
TEST(SpanishCountsInASentence, AUnitAndATensWordSaidApartAreTwoNumbers) {
  expectFramed("es", {{"eran ", ""}, {"dijo ", " ayer"}, {"", "."}},
               {{"tres cincuenta", "tres cincuenta"}, {"dos treinta", "dos treinta"}, {"veinte treinta", "20 30"},
                {"las dos treinta", "las 2:30"}, {"uno dos tres", "123"}});
  // After a verb of costing they are a price.
  expectFramed("es", {{"cuesta ", ""}, {"me costó ", " ayer"}},
               {{"tres cincuenta", "3,50"}, {"dos treinta", "2,30"}, {"veinte treinta", "20,30"},
                {"las dos treinta", "las 2:30"}, {"uno dos tres", "123"}});
  // A number after one that stays a word stays a word too, in each language.
  expectSentences({{"de", "es waren drei fünfzig", "es waren drei fünfzig"},
                   {"fr", "c'était trois cinquante", "c'était trois cinquante"},
                   {"de", "das kostet drei fünfzig", "das kostet 3,50"},
                   {"fr", "ça coûte trois cinquante", "ça coûte 3,50"},
                   {"de", "das kostet dreißig euro", "das kostet €30"},
                   {"fr", "il a vingt ans", "il a 20 ans"}});
  // An amount before more hundredths than it takes stays as said, whole.
  expectFramed("de", {{"", ""}, {"das kostet ", " heute"}},
               {{"fünf euro hundert cent", "fünf euro hundert cent"}, {"fünf euro neunundneunzig cent", "€5,99"}});
  expectFramed("es", {{"", ""}, {"cuesta ", " hoy"}},
               {{"cinco euros con ciento veinte céntimos", "cinco euros con ciento veinte céntimos"},
                {"cinco euros con noventa y nueve céntimos", "€5,99"},
                // After a reading that is no amount the hundredths are an amount of their own.
                {"tres kilos y cincuenta céntimos", "3 kg y €0,50"}});
}

// Counts joined by a list's or a range's word before one noun are written alike, with digits
// where the last one is, each joiner of each language in every frame, with an article before both
// counts too; counts that both stay words, a joiner inside one number and an article's "ein" or
// "un" keep their words.
TEST(DictatedSentence, CountsJoinedBeforeOneNounAreWrittenAlike) {
  expectFramed("de", {{"", ""}, {"zwischen ", ""}, {"es waren ", " da"}},
               {{"drei und zwölf kindern", "3 und 12 kindern"},
                {"sechs bis zwölf jahren", "6 bis 12 jahren"},
                {"drei oder zwölf kinder", "3 oder 12 kinder"},
                {"drei oder vier kinder", "drei oder vier kinder"},
                {"ein oder zwölf kinder", "ein oder 12 kinder"}});
  expectFramed("fr", {{"", ""}, {"entre ", ""}, {"il y avait ", " ici"}},
               {{"trois et douze enfants", "3 et 12 enfants"},
                {"six à douze ans", "6 à 12 ans"},
                {"trois ou douze enfants", "3 ou 12 enfants"},
                {"trois ou quatre enfants", "trois ou quatre enfants"},
                {"vingt et un enfants", "21 enfants"},
                {"un ou douze enfants", "un ou 12 enfants"}});
  expectFramed("es", {{"", ""}, {"entre ", ""}, {"había ", " aquí"}},
               {{"tres y doce niños", "3 y 12 niños"},
                {"seis a doce años", "6 a 12 años"},
                {"tres o doce niños", "3 o 12 niños"},
                {"tres o cuatro niños", "tres o cuatro niños"}});
  expectSentences({{"es", "entre el cinco y el diez por ciento", "entre el 5 y el 10 %"},
                   {"es", "entre el tres y el doce por ciento", "entre el 3 y el 12 %"},
                   {"de", "zwischen der drei und der zwölf", "zwischen der 3 und der 12"},
                   {"es", "de las ocho a las treinta de la tarde", "de las ocho a las 30 de la tarde"},
                   {"de", "ich habe drei und du hast zwölf", "ich habe drei und du hast 12"}});
}

// The sides of a dimension before one unit are written alike, each with digits, as counts joined
// before one unit are, in every frame and language; without a unit they stay as said.
TEST(DictatedSentence, TheSidesOfADimensionBeforeOneUnitAreWrittenAlike) {
  expectFramed("es", {{"", ""}, {"una habitación de ", ""}, {"mide ", " más o menos"}},
               {{"tres por cuatro metros", "3 por 4 m"},
                {"dos por uno metros", "2 por 1 m"},
                {"veinte por treinta centímetros", "20 por 30 cm"},
                {"tres por cuatro metros cuadrados", "3 por 4 m²"},
                {"tres por cuatro", "tres por cuatro"}});
  expectFramed("fr", {{"", ""}, {"une chambre de ", ""}, {"elle mesure ", " environ"}},
               {{"trois sur quatre mètres", "3 sur 4 m"},
                {"trois par quatre mètres", "3 par 4 m"},
                {"vingt sur trente centimètres", "20 sur 30 cm"},
                {"trois sur quatre", "trois sur quatre"}});
  expectFramed("de", {{"", ""}, {"ein zimmer von ", ""}, {"es misst ", " ungefähr"}},
               {{"drei mal vier meter", "3 mal 4 m"},
                {"zwanzig mal dreißig zentimeter", "20 mal 30 cm"},
                {"drei mal vier", "drei mal vier"}});
  expectFramed("en", {{"", ""}, {"a room ", ""}, {"it measures ", " or so"}},
               {{"three by four meters", "3 by 4 m"}, {"twenty by thirty centimeters", "20 by 30 cm"}});
}

// A whole and a half of a unit, the half after the unit or before it, is one amount, for each unit
// and each gender of the half: Spanish writes the half as a share, French and German as the
// decimal; an hour's article makes the half the clock's thirty minutes.
TEST(SpanishCountsInASentence, AWholeAndAHalfOfAUnitIsOneAmount) {
  expectFramed("es", {{"", ""}, {"tardé ", " en llegar"}, {"compré ", "."}},
               {{"tres horas y media", "3 1/2 h"},
                {"una hora y media", "1 1/2 h"},
                {"dos y media horas", "2 1/2 h"},
                {"dos minutos y medio", "2 1/2 min"},
                {"dos kilos y medio", "2 1/2 kg"},
                {"dos kilómetros y medio", "2 1/2 km"},
                {"dos y medio kilómetros", "2 1/2 km"},
                {"dos litros y medio", "2 1/2 l"},
                {"diez metros y medio", "10 1/2 m"},
                {"veinte gramos y medio", "20 1/2 g"}});
  expectFramed("es", {{"son ", ""}, {"", " en punto"}}, {{"las tres y media", "las 3:30"}});
  expectFramed("fr", {{"", ""}, {"j'ai couru ", "."}},
               {{"trois kilomètres et demi", "3,5 km"}, {"deux kilos et demi", "2,5 kg"}});
  // German says the half after the unit with "und" and its article in each gender, or before it;
  // a half of the noun after it is that noun's.
  expectFramed("de", {{"", ""}, {"ich wartete ", " lang"}, {"es sind ", "."}},
               {{"drei stunden und eine halbe", "3,5 h"},
                {"drei meter und ein halber", "3,5 m"},
                {"drei und eine halbe stunde", "3,5 h"},
                {"zwei und ein halber meter", "2,5 m"},
                {"zehn minuten und einhalb", "10,5 min"},
                {"zweieinhalb stunden", "2,5 h"},
                {"drei stunden und eine halbe minute", "3 h und 1/2 min"},
                {"drei stunden und ein halber tag", "3 h und ein halber tag"}});
}

// A Spanish share kept in its words keeps its unit's words, a share written in digits takes the
// unit's sign ("tres cuartos de hora"), and September said "setiembre" is the month.
TEST(SpanishCountsInASentence, AShareInWordsKeepsItsUnitsWordsAndSetiembreIsAMonth) {
  expectFramed("es", {{"", ""}, {"llego en ", " más o menos"}, {"son ", "."}},
               {{"un cuarto de hora", "un cuarto de hora"}, {"un tercio de hora", "un tercio de hora"},
                {"tres cuartos de hora", "3/4 h"}, {"dos horas", "2 h"}});
  expectFramed("es", {{"", ""}, {"llego el ", " por la tarde"}},
               {{"cinco de setiembre", "5 de setiembre"}, {"cinco de septiembre", "5 de septiembre"}});
}

// A path segment is only the words that spell it, "de" after a dot is Germany's ending only where
// it ends the host, and the numbers of an IP address or a port may be said as whole numbers: in
// every frame, the words of the sentence keep their blanks.
TEST(SpokenAddressInASentence, PathsEndingsAndWholeNumbersInEveryFrame) {
  expectFramed("en",
               {{"visit ", " today"}, {"type ", " in the address bar"}, {"", " please"}, {"", ""}, {"my site is ", "."},
                {"open ", ", then wait"}, {"is it ", "?"}},
               {{"example dot com slash b", "example.com/b"},
                {"example dot com slash news slash two", "example.com/news/2"},
                {"w w w dot example dot com slash docs slash v one", "www.example.com/docs/v1"},
                {"one ninety two dot one sixty eight dot one dot one", "192.168.1.1"},
                {"ten dot oh dot twelve dot one", "10.0.12.1"},
                {"one hundred ninety two dot one hundred sixty eight dot ten dot two fifty five", "192.168.10.255"},
                {"localhost colon eighty eighty", "localhost:8080"},
                {"example dot com colon eight thousand", "example.com:8000"},
                {"h t t p colon slash slash localhost colon three thousand slash api", "http://localhost:3000/api"},
                {"local host colon three thousand", "localhost:3000"},
                {"local host colon eight zero eight zero slash api", "localhost:8080/api"},
                // The marks of a query and a fragment after the path's slash.
                {"example dot com slash search question mark q equals cats", "example.com/search?q=cats"},
                {"example dot com slash s question mark q equals a ampersand page equals two", "example.com/s?q=a&page=2"},
                {"example dot com slash page hash top", "example.com/page#top"},
                {"example dot com slash tilde john", "example.com/~john"},
                {"h t t p s colon slash slash example dot com slash search question mark q equals cats",
                 "https://example.com/search?q=cats"}});
  expectFramed("es",
               {{"visita ", " hoy"}, {"escribe ", " en la barra de direcciones"}, {"", " por favor"}, {"", ""},
                {"la página es ", "."}, {"mi correo es ", ", gracias"}},
               {{"w w w punto ejemplo punto com barra b", "www.ejemplo.com/b"},
                {"w w w punto ejemplo punto com barra dos", "www.ejemplo.com/2"},
                {"w w w punto ejemplo punto de", "www.ejemplo.de"},
                {"ana arroba correo punto de", "ana@correo.de"},
                {"ciento noventa y dos punto ciento sesenta y ocho punto uno punto uno", "192.168.1.1"},
                {"localhost dos puntos ocho mil ochenta", "localhost:8080"},
                {"local host dos puntos tres mil", "localhost:3000"},
                {"ejemplo punto com dos puntos ocho mil", "ejemplo.com:8000"},
                {"w w w punto ejemplo punto de barra fotos", "www.ejemplo.de/fotos"},
                {"w w w punto ejemplo punto com barra buscar signo de interrogación q", "www.ejemplo.com/buscar?q"}});
  expectFramed("de",
               {{"besuche ", " heute"}, {"gib ", " in die adressleiste ein"}, {"", " bitte"}, {"", ""},
                {"die seite ist ", "."}, {"ist es ", "?"}},
               {{"w w w punkt beispiel punkt de slash b", "www.beispiel.de/b"},
                {"beispiel punkt de slash zwei", "beispiel.de/2"},
                {"hundertzweiundneunzig punkt hundertachtundsechzig punkt eins punkt eins", "192.168.1.1"},
                {"localhost doppelpunkt achttausendachtzig", "localhost:8080"},
                {"local host doppelpunkt dreitausend", "localhost:3000"},
                {"beispiel punkt de slash suche fragezeichen q gleich katzen", "beispiel.de/suche?q=katzen"},
                {"beispiel punkt de doppelpunkt achttausend", "beispiel.de:8000"},
                {"w w w punkt beispiel punkt de schrägstrich news", "www.beispiel.de/news"},
                {"beispiel punkt de schrägstrich kontakt schrägstrich zwei", "beispiel.de/kontakt/2"},
                {"h t t p s doppelpunkt schrägstrich schrägstrich beispiel punkt de", "https://beispiel.de"}});
  expectFramed("fr",
               {{"visitez ", " aujourd'hui"}, {"tapez ", " dans la barre d'adresse"}, {"", " merci"}, {"", ""},
                {"le site est ", "."}, {"c'est ", " ?"}},
               {{"w w w point exemple point fr slash b", "www.exemple.fr/b"},
                {"w w w point exemple point de", "www.exemple.de"},
                {"cent quatre-vingt-douze point cent soixante-huit point un point un", "192.168.1.1"},
                {"localhost deux points huit mille quatre-vingts", "localhost:8080"},
                {"local host deux points trois mille", "localhost:3000"},
                {"exemple point fr slash recherche point d'interrogation q égal chats", "exemple.fr/recherche?q=chats"},
                {"exemple point fr slash page dièse haut", "exemple.fr/page#haut"},
                {"exemple point fr slash s point d'interrogation a égal b esperluette c égal d", "exemple.fr/s?a=b&c=d"},
                {"exemple point fr slash tilde jean", "exemple.fr/~jean"},
                {"exemple point fr deux points huit mille", "exemple.fr:8000"},
                {"w w w point exemple point de deux points quatre-vingts", "www.exemple.de:80"},
                {"w w w point exemple point de slash contact", "www.exemple.de/contact"}});
}

// A letter that is also a word of the language ("a", "y", "o", "e", "i") after the plain word that
// ends an address, its host, its path or its e-mail domain, is the sentence's word, not a letter
// of that word ("... slash news a lot" is no "/newsa").
TEST(SpokenAddressInASentence, ALetterWordAfterItsLastWordIsTheSentences) {
  expectFramed("en", {{"i visit ", " a lot"}, {"open ", " i think"}, {"is it ", " a lot?"}},
               {{"w w w dot example dot com", "www.example.com"},
                {"example dot com slash news", "example.com/news"},
                {"w w w dot example dot co dot uk slash shop slash cart", "www.example.co.uk/shop/cart"},
                {"john at example dot com", "john@example.com"}});
  expectFramed("es", {{"visita ", " y compra"}, {"escribe a ", " o llama"}, {"", " e inicio"}, {"mira ", " a diario"}},
               {{"w w w punto ejemplo punto com", "www.ejemplo.com"},
                {"ejemplo punto com barra ofertas", "ejemplo.com/ofertas"},
                {"w w w punto elpais punto es barra deportes", "www.elpais.es/deportes"},
                {"ana arroba correo punto es", "ana@correo.es"}});
  expectFramed("fr", {{"le site ", " a changé"}, {"visitez ", " y compris le dimanche"}},
               {{"w w w point exemple point fr", "www.exemple.fr"},
                {"exemple point fr slash offres", "exemple.fr/offres"},
                {"jean arobase exemple point fr", "jean@exemple.fr"}});
}

// A number said as a count at the end of an e-mail name is part of the name, written as its digits
// beside the name's other forms; a lone digit, or digits said one by one, stay as said.
TEST(SpokenAddressInASentence, ACountEndingTheNameIsTheNames) {
  expectFramed("en", {{"my email is ", ""}, {"write to ", " please"}, {"", "."}, {"email me at ", " now"}},
               {{"j s at gmail dot com", "js@gmail.com"},
                {"john at gmail dot com", "john@gmail.com"},
                {"john twenty three at gmail dot com", "john23@gmail.com"},
                {"mary ninety nine at yahoo dot com", "mary99@yahoo.com"},
                {"john two thousand at gmail dot com", "john2000@gmail.com"},
                {"john ten at gmail dot com", "john10@gmail.com"},
                {"john nine at gmail dot com", "john9@gmail.com"},
                {"john two three at gmail dot com", "john23@gmail.com"},
                {"john oh seven at gmail dot com", "john07@gmail.com"},
                {"j dot doe ninety nine at yahoo dot com", "j.doe99@yahoo.com"}});
  expectFramed("de", {{"schreib an ", " bitte"}, {"meine adresse ist ", ""}, {"", "."}},
               {{"m s at web punkt de", "ms@web.de"},
                {"max at web punkt de", "max@web.de"},
                {"max zwei tausend at web punkt de", "max2000@web.de"},
                {"max dreiundzwanzig at web punkt de", "max23@web.de"},
                {"max zehn at web punkt de", "max10@web.de"},
                {"max neun at web punkt de", "max9@web.de"},
                {"max zwei drei at web punkt de", "max23@web.de"},
                {"max punkt muster zwanzig at web punkt de", "max.muster20@web.de"}});
  expectFramed("es", {{"mi correo es ", ""}, {"escribe a ", " por favor"}, {"", "."}},
               {{"juan arroba gmail punto com", "juan@gmail.com"},
                {"juan dos mil arroba gmail punto com", "juan2000@gmail.com"},
                {"juan veintitrés arroba gmail punto com", "juan23@gmail.com"},
                {"juan diez arroba gmail punto com", "juan10@gmail.com"},
                {"juan dos tres arroba gmail punto com", "juan23@gmail.com"},
                {"juan punto perez noventa y nueve arroba gmail punto com", "juan.perez99@gmail.com"}});
  expectFramed("es", {{"mi correo es ", ""}, {"", "."}}, {{"j p arroba gmail punto com", "jp@gmail.com"}});
  expectFramed("fr", {{"écris à ", ""}, {"mon adresse est ", " merci"}, {"", "."}},
               {{"j d arobase free point fr", "jd@free.fr"},
                {"jean arobase free point fr", "jean@free.fr"},
                {"jean deux mille arobase free point fr", "jean2000@free.fr"},
                {"jean vingt-trois arobase free point fr", "jean23@free.fr"},
                {"jean dix arobase free point fr", "jean10@free.fr"},
                {"jean deux trois arobase free point fr", "jean23@free.fr"},
                {"jean point dupont quatre-vingt-dix-neuf arobase free point fr", "jean.dupont99@free.fr"}});
}

// A German verb's particle said after an address ends the clause and is no digit, "ein" too; the
// digit said last is "eins".
TEST(SpokenAddressInASentence, AGermanParticleAfterItIsTheVerbs) {
  expectFramed("de", {{"tippe ", " ein"}, {"gib ", " ein und warte"}, {"ruf ", " auf"}, {"schalte ", " aus"}},
               {{"eins neun zwei punkt eins sechs acht punkt null punkt eins", "192.168.0.1"},
                {"eins neun zwei punkt eins sechs acht punkt null punkt eins eins", "192.168.0.11"},
                {"h t t p s doppelpunkt slash slash beispiel punkt de", "https://beispiel.de"},
                {"w w w punkt beispiel punkt de", "www.beispiel.de"}});
}

// The hyphen said inside a name or a domain ("tiret", "minus") joins the words beside it, a word
// of the sentence among them.
TEST(SpokenAddressInASentence, AHyphenJoinsTheWordsBesideIt) {
  expectFramed("fr", {{"écris à ", ""}, {"", " merci"}},
               {{"luc arobase mon tiret site point fr", "luc@mon-site.fr"},
                {"luc arobase le tiret site point fr", "luc@le-site.fr"},
                {"luc tiret marie arobase free point fr", "luc-marie@free.fr"}});
  expectFramed("de", {{"schreib an ", " bitte"}, {"", ""}},
               {{"lisa at t minus online punkt de", "lisa@t-online.de"},
                {"lisa minus marie at web punkt de", "lisa-marie@web.de"},
                {"w w w punkt t minus online punkt de", "www.t-online.de"}});
}

// German "Punkt" before a clock time says it is sharp; before other words it is the full stop or
// the noun it was.
// A scale word after a word that guesses the count names its order, not a number.
TEST(GermanSentence, AScaleWordAfterAGuessStaysAWord) {
  expectFramed("de", {{"", ""}, {"es kamen ", " leute"}},
               {{"ein paar hundert", "ein paar hundert"}, {"ein paar tausend", "ein paar tausend"},
                {"einige hundert", "einige hundert"},     {"einige tausend", "einige tausend"},
                {"mehrere hundert", "mehrere hundert"},   {"mehrere millionen", "mehrere millionen"},
                {"etliche hundert", "etliche hundert"},   {"zwei hundert", "200"},
                {"hundert", "100"},                       {"paar hundertfünf", "paar 105"}});
}

TEST(GermanSentence, PunktBeforeAClockIsSharp) {
  expectSentences({{"de", "um punkt acht uhr", "um Punkt 8 Uhr"},
                   {"de", "wir kommen um punkt zwölf", "wir kommen um Punkt 12"},
                   {"de", "Punkt halb acht", "Punkt 07:30 Uhr"},
                   {"de", "um punkt viertel nach acht", "um Punkt 08:15 Uhr"},
                   {"de", "bis punkt vierundzwanzig", "bis Punkt 24"},
                   {"de", "bis punkt fünfundzwanzig", "bis punkt 25"},
                   {"de", "ende punkt acht leute kamen", "ende . acht leute kamen"},
                   {"de", "der punkt ist klar", "der punkt ist klar"}});
}

// Two addresses in a row keep the mark the recogniser wrote between them and its blank: a mark
// of the sentence is no letter of the second address's name.
TEST(SpokenAddressInASentence, TwoAddressesInARowKeepTheMarkBetween) {
  const struct {
    const char* language;
    const char* first;
    const char* second;
    const char* written;
  } cases[] = {
      {"en", "john at example dot com", "mary at example dot org", "john@example.com#mary@example.org"},
      {"en", "w w w dot a dot com", "bob at b dot io", "www.a.com#bob@b.io"},
      {"es", "ana arroba correo punto es", "luis arroba web punto es", "ana@correo.es#luis@web.es"},
      {"de", "anna at firma punkt de", "max at web punkt de", "anna@firma.de#max@web.de"},
      {"fr", "jean arobase exemple point fr", "marie arobase web point fr", "jean@exemple.fr#marie@web.fr"},
  };
  for (const auto& c : cases) {
    for (const char* mark : {",", ";", "!", "?"}) {
      const std::string between = std::string(mark) + " ";
      std::string written = c.written;
      written.replace(written.find('#'), 1, between);
      const std::string text = std::string("write to ") + c.first + between + c.second + " now";
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, c.language, 16), "write to " + written + " now")
          << c.language << ": " << text;
    }
  }
}

// A word of the sentence ("es", "ist", "an", "est") before a spelled name is no part of the name,
// in every language; said after a dot, a word that is a known ending is the ending.
TEST(SpokenAddressInASentence, AWordOfTheSentenceBeforeASpelledNameIsNoPartOfIt) {
  expectFramed("es", {{"mi correo es ", ""}, {"el correo es ", " y no otro"}, {"escribe en ", " hoy"}},
               {{"j arroba b punto com", "j@b.com"},
                {"a arroba b punto com", "a@b.com"},
                {"j punto p arroba correo punto es", "j.p@correo.es"},
                {"ana arroba correo punto es", "ana@correo.es"}});
  expectFramed("de", {{"meine adresse ist ", ""}, {"schreib an ", " bitte"}, {"die adresse ist ", " oder nicht"}},
               {{"j at b punkt de", "j@b.de"},
                {"a at b punkt de", "a@b.de"},
                {"j punkt p at firma punkt de", "j.p@firma.de"},
                {"anna at web punkt de", "anna@web.de"}});
  expectFramed("fr", {{"mon adresse est ", ""}, {"l'adresse est ", " et pas une autre"}, {"envoie le ", " ce soir"}},
               {{"j arobase b point fr", "j@b.fr"},
                {"j point p arobase exemple point fr", "j.p@exemple.fr"},
                {"jean arobase exemple point fr", "jean@exemple.fr"}});
}

// "de" after a dot that does not end the host is the preposition of the sentence, never the
// letter d.
TEST(SpokenAddressInASentence, DeAfterADotIsAPreposition) {
  expectSentences({
      {"es", "visita w w w punto ejemplo punto com punto de nuevo", "visita www.ejemplo.com . de nuevo"},
      {"es", "escribe a ana punto de luis arroba correo punto es", "escribe a ana . de luis@correo.es"},
      {"fr", "le site est w w w point exemple point com point de vue", "le site est www.exemple.com . de vue"},
  });
}

// An address never ends inside a spoken number: an IP address whose last number is over 255 is
// no address, rather than an address of the number's first digits and a number of the rest.
TEST(SpokenAddressInASentence, NeverEndsInsideANumber) {
  struct Case {
    const char* language;
    const char* spoken;  // the numbers, spoken digit by digit
    const char* cut;     // what the address would be if it ended inside the last number
  };
  const Case cases[] = {
      {"en", "one nine two dot one six eight dot one dot two five six", "192.168.1.25"},
      {"en", "one nine two dot one six eight dot zero dot three hundred", "192.168.0.3"},
      {"en", "one nine two dot one six eight dot one dot two five five five", "192.168.1.255"},
      {"de", "eins neun zwei punkt eins sechs acht punkt eins punkt zwei fünf sechs", "192.168.1.25"},
      {"es", "uno nueve dos punto uno seis ocho punto uno punto dos cinco seis", "192.168.1.25"},
      {"fr", "un neuf deux point un six huit point un point deux cinq six", "192.168.1.25"},
  };
  const Frame frames[] = {{"ping ", " please"}, {"", ""}, {"the ip is ", "."}, {"", ", then"}};
  for (const auto& c : cases) {
    for (const auto& frame : frames) {
      const std::string text = std::string(frame.before) + c.spoken + frame.after;
      const std::string written = normalize_sentence_with_max_span_lang(text, c.language, 16);
      EXPECT_EQ(written.find(c.cut), std::string::npos) << c.language << ": " << text << " -> " << written;
    }
  }
  // The same address ending at its last number is one.
  expectSentences({
      {"en", "ping one nine two dot one six eight dot one dot two five five please", "ping 192.168.1.255 please"},
      {"de", "ping eins neun zwei punkt eins sechs acht punkt eins punkt zwei fünf fünf bitte", "ping 192.168.1.255 bitte"},
      {"es", "ping uno nueve dos punto uno seis ocho punto uno punto dos cinco cinco hoy", "ping 192.168.1.255 hoy"},
      {"fr", "ping un neuf deux point un six huit point un point deux cinq cinq merci", "ping 192.168.1.255 merci"},
      {"en", "open h t t p colon slash slash localhost colon eight zero eight zero now", "open http://localhost:8080 now"},
  });
}

// A Spanish hour is one number word; the tens after it are the minutes.
TEST(SpanishTimeInASentence, EveryFormInEveryFrame) {
  expectFramed("es", {{"llego a ", " hoy"}, {"", ""}, {"son ", "."}, {"abre a ", " y cierra tarde"}},
               {{"las tres cincuenta y nueve", "las 3:59"}, {"las tres cincuenta", "las 3:50"},
                {"las doce y treinta y cinco", "las 12:35"}, {"las tres y cuarto", "las 3:15"},
                {"las once cincuenta y uno", "las 11:51"}, {"la una cuarenta", "la 1:40"},
                // The colon said between the hour and its minutes.
                {"las diez dos puntos treinta", "las 10:30"}, {"la una dos puntos cero cinco", "la 1:05"},
                {"las doce dos puntos cincuenta y nueve", "las 12:59"}, {"las ocho dos puntos cero", "las 8:00"},
                {"las nueve dos puntos diez", "las 9:10"}});
}

// A telephone number is the digit words that say it, wherever the sentence puts it.
TEST(SpanishTelephoneInASentence, EveryFormInEveryFrame) {
  expectFramed("es", {{"llama al ", " hoy"}, {"", ""}, {"mi número es ", "."}, {"", " por favor"}},
               {{"cinco cinco cinco uno dos tres cuatro", "555-1234"},
                {"seis uno dos tres cuatro cinco seis siete ocho", "612-345-678"},
                {"triple cinco uno dos tres cuatro", "555-1234"}});
}

// Spanish counts joined before one noun share the thousand the last one ends in, in every frame;
// millions keep their word, and a count that has its own scale keeps it.
TEST(SpanishCountsInASentence, CountsBeforeTheLastShareItsThousand) {
  expectFramed("es", {{"vinieron ", " ayer"}, {"", ""}, {"hay ", "."}},
               {{"cinco o seis mil personas", "5000 o 6000 personas"}, {"dos y tres mil personas", "2000 y 3000 personas"},
                {"cinco, seis o siete mil personas", "5000, 6000 o 7000 personas"},
                {"entre dos y tres mil personas", "entre 2000 y 3000 personas"}, {"entre dos y tres mil", "entre 2000 y 3000"},
                {"doscientos o trescientos mil personas", "200000 o 300000 personas"},
                {"mil o dos mil personas", "1000 o 2000 personas"}, {"entre mil y dos mil", "entre 1000 y 2000"},
                {"uno o dos millones de personas", "1 o 2 millones de personas"},
                {"entre uno y dos millones de personas", "entre 1 y 2 millones de personas"},
                {"cinco o doce libros", "5 o 12 libros"}, {"entre cinco y diez", "entre 5 y 10"}});
}

// A French "et demi" after a count and a unit is the count's half, and after any other word the
// half of that word, no fraction of its own; midday and midnight take it as hours do.
TEST(FrenchHalfInASentence, EveryFormInEveryFrame) {
  expectFramed("fr", {{"il faut ", " de farine"}, {"", ""}, {"j'ai attendu ", "."}, {"", " environ"}},
               {{"deux kilos et demi", "2,5 kg"}, {"trois litres et demi", "3,5 l"}, {"un kilo et demie", "1,5 kg"},
                {"deux ans et demi", "deux ans et demi"}, {"trois semaines et demie", "trois semaines et demie"},
                {"midi et demi", "12 h 30"}, {"minuit et demie", "0 h 30"}, {"deux heures et demie", "2 h 30"},
                {"un demi", "1/2"}, {"trois demis", "3/2"}});
}

// A French number said with "point" between its pairs is a telephone number written with the
// dots said, the pairs said as numbers or digit by digit; said with blanks it keeps its blanks.
TEST(FrenchTelephoneInASentence, EveryFormInEveryFrame) {
  expectFramed("fr", {{"appelez le ", " demain"}, {"", ""}, {"mon numéro est le ", "."}, {"", " merci"}},
               {{"zéro six point douze point trente-quatre point cinquante-six point soixante-dix-huit", "06.12.34.56.78"},
                {"zéro un point vingt-trois point quarante-cinq point soixante-sept point quatre-vingt-neuf",
                 "01.23.45.67.89"},
                {"zéro six point un deux point trois quatre point cinq six point sept huit", "06.12.34.56.78"},
                {"zéro neuf point dix point onze point quatre-vingt-dix-neuf point zéro zéro", "09.10.11.99.00"},
                {"zéro six douze trente-quatre cinquante-six soixante-dix-huit", "06 12 34 56 78"},
                {"zéro huit cents douze trente-quatre cinquante-six", "08 00 12 34 56"}});
}

// Numbers said with points between them are an IP address only as four numbers from 0 to 255
// said without a leading zero, and a telephone number only as the pairs of one; a run that is
// neither (nine digits in pairs, four pairs from a zero, a part of a longer run) stays as said,
// in every frame. No address begins or ends inside such a run.
TEST(SpokenAddressInASentence, DottedNumbersOfNoAddressStayWords) {
  const Frame frames[] = {{"appelez le ", " demain"}, {"", ""}, {"le numéro est ", "."}, {"", " merci"}};
  expectFramed("fr", {frames[0], frames[1], frames[2], frames[3]},
               {{"zéro six point douze point trente-quatre point cinquante-six point sept",
                 "zéro six point douze point trente-quatre point cinquante-six point sept"},
                {"zéro six point douze point trente-quatre point cinquante-six",
                 "zéro six point douze point trente-quatre point cinquante-six"},
                {"zéro un point deux point trois point quatre", "zéro un point deux point trois point quatre"},
                {"un point deux point trois point quatre point cinq", "un point deux point trois point quatre point cinq"},
                {"un point deux point trois point quatre", "1.2.3.4"}});
  expectFramed("en", {{"ping ", " please"}, {"", ""}, {"the ip is ", "."}},
               {{"zero one dot two dot three dot four", "zero one dot two dot three dot four"},
                {"one dot two dot three dot four dot five", "one dot two dot three dot four dot five"},
                {"one dot two dot three dot four", "1.2.3.4"}});
  // A version begins inside no number either: after a digit's "oh" it stays as said.
  expectFramed("en", {{"version ", ""}, {"update to ", " now"}},
               {{"one dot two dot three", "1.2.3"}, {"oh one dot two dot three", "oh one dot two dot three"}});
  expectFramed("de", {{"ping ", " bitte"}, {"", ""}},
               {{"null sechs punkt zwölf punkt vierunddreißig punkt sechsundfünfzig punkt sieben",
                 "null sechs punkt zwölf punkt vierunddreißig punkt sechsundfünfzig punkt sieben"},
                {"eins punkt zwei punkt drei punkt vier", "1.2.3.4"}});
  expectFramed("es", {{"llama al ", " hoy"}, {"", ""}},
               {{"cero seis punto doce punto treinta y cuatro punto cincuenta y seis punto siete",
                 "cero seis punto doce punto treinta y cuatro punto cincuenta y seis punto siete"},
                {"cero seis punto cero siete punto doce punto treinta y cuatro punto cinco",
                 "cero seis punto cero siete punto doce punto treinta y cuatro punto cinco"},
                {"uno punto dos punto tres punto cuatro", "1.2.3.4"}});
}

// A word that can be a separator ("at", "dot", "punto", "o") is one only inside a whole address;
// outside one, a spoken mark is the mark, but a noun after a determiner.
TEST(SpokenAddressInASentence, NeedsAWholeAddress) {
  expectSentences({
      {"en", "email me at j smith at gmail dot com", "email me at jsmith@gmail.com"},
      {"en", "look at this dot it moved", "look at this dot it moved"},
      {"en", "put a dot at the end", "put a dot at the end"},
      {"en", "we met at the cafe dot later", "we met at the cafe dot later"},
      {"en", "write to ann at example dot com or to bob at example dot org",
       "write to ann@example.com or to bob@example.org"},
      {"es", "ana arroba correo punto es o luis arroba web punto es", "ana@correo.es o luis@web.es"},
      {"es", "el punto es que no", "el punto es que no"},
      {"es", "visita w w w punto ejemplo hoy", "visita w w w . ejemplo hoy"},
      {"de", "der punkt ist at home", "der punkt ist at home"},
      {"fr", "c'est un point de vue", "c'est un point de vue"},
      {"fr", "jean arobase exemple point fr ou marie arobase web point fr", "jean@exemple.fr ou marie@web.fr"},
  });
}

// No e-mail address has an amount or a number for its name: an "at" after an amount, or after a
// number and the word it counts, is the sentence's word, and the domain is read alone. Each
// language's amount forms in each frame; a name of letters, words or digits said one by one is
// still a name.
TEST(SpokenAddressInASentence, AnAmountIsNoName) {
  const struct {
    const char* language;
    const char* at;
    const char* domain;
    const char* written;
    std::vector<std::pair<const char*, const char*>> frames, amounts, names;
  } languages[] = {
      {"en", " at ", "amazon dot com", "amazon.com", {{"", ""}, {"it was ", " today"}, {"send it to ", " please"}},
       {{"five dollars", "$5"}, {"twenty dollars", "$20"}, {"two kilograms", "2 kg"}, {"five percent", "5 %"},
        {"twenty euros", "20 euros"}, {"five apples", "5 apples"}, {"twenty", "20"}, {"euros", "euros"},
        {"pounds", "pounds"}, {"kilos", "kilos"}},
       {{"john", "john"}, {"one two three", "123"}, {"j smith", "jsmith"}}},
      {"es", " arroba ", "correo punto com punto mx", "correo.com.mx", {{"", ""}, {"vino con ", " hoy"}},
       {{"cinco euros", "€5"}, {"veinte dólares", "$20"}, {"dos kilos", "2 kg"}, {"cinco por ciento", "5 %"}, {"veinte", "20"}},
       {{"ana", "ana"}, {"uno dos tres", "123"}}},
      {"fr", " arobase ", "exemple point com point fr", "exemple.com.fr", {{"", ""}, {"il a payé ", " hier"}},
       {{"cinq euros", "5 €"}, {"vingt dollars", "20 $"}, {"cinq pour cent", "5 %"}, {"vingt", "20"}},
       {{"jean", "jean"}}},
      {"de", " at ", "amazon punkt de", "amazon.de", {{"", ""}, {"er zahlte ", " heute"}},
       {{"fünf euro", "€5"}, {"zwanzig dollar", "$20"}, {"fünf prozent", "5 %"}, {"zwanzig", "20"}},
       {{"anna", "anna"}}},
  };
  for (const auto& l : languages) {
    const std::string atWritten = std::string(l.at) == " at " ? " at " : std::string(l.language) == "fr" ? " @ " : l.at;
    for (const auto& [before, after] : l.frames) {
      for (const auto& [amount, written] : l.amounts) {
        const std::string text = std::string(before) + amount + l.at + l.domain + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                  std::string(before) + written + atWritten + l.written + after)
            << l.language << ": " << text;
      }
      for (const auto& [name, written] : l.names) {
        const std::string text = std::string(before) + name + l.at + l.domain + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                  std::string(before) + written + "@" + l.written + after)
            << l.language << ": " << text;
      }
    }
  }
}

// The word after a subject pronoun, or after one and the auxiliary of the perfect, is the
// sentence's verb, never the first word of an e-mail name: the name is the words after it that
// spell it, in each frame of each language. A plain word after any other word still begins a
// name ("an max eins zwei" is "max12").
TEST(SpokenAddressInASentence, AVerbAfterASubjectPronounIsNoPartOfTheName) {
  const struct {
    const char* language;
    const char* at;
    const char* domain;
    const char* written;
    std::vector<const char*> verbs;
    std::vector<std::pair<const char*, const char*>> names;
    std::pair<const char*, const char*> named;
  } languages[] = {
      {"en", " at ", "amazon dot com", "amazon.com", {"he paid ", "she has paid ", "they sent ", "i wrote "},
       {{"one two three", "123"}, {"j d", "jd"}, {"one two dot three", "12.3"}}, {"write to john one two three", "write to john123"}},
      {"de", " at ", "amazon punkt de", "amazon.de", {"er zahlte ", "sie hat gezahlt ", "ich schrieb ", "man schickte "},
       {{"eins zwei drei", "123"}, {"j d", "jd"}}, {"schreib an max eins zwei", "schreib an max12"}},
      {"es", " arroba ", "correo punto com", "correo.com", {"él pagó ", "ella ha pagado ", "yo escribí ", "pagó ", "ayer escribió "},
       {{"uno dos tres", "123"}, {"jota de", "jd"}}, {"escribe a juan uno dos", "escribe a juan12"}},
      {"fr", " arobase ", "exemple point com", "exemple.com", {"il a payé ", "elle envoie ", "on écrit ", "nous avons payé "},
       {{"un deux trois", "123"}}, {"écris à jean un deux", "écris à jean12"}},
  };
  for (const auto& l : languages) {
    for (const char* verb : l.verbs) {
      for (const auto& [name, written] : l.names) {
        for (const char* after : {"", " today"}) {
          const std::string text = std::string(verb) + name + l.at + l.domain + after;
          EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                    std::string(verb) + written + "@" + l.written + after)
              << l.language << ": " << text;
        }
      }
    }
    const std::string text = std::string(l.named.first) + l.at + l.domain;
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16), std::string(l.named.second) + "@" + l.written)
        << l.language << ": " << text;
  }
}

// Spanish leaves the subject out, so its auxiliary alone makes the next word a verb; a French
// pronoun elided onto its auxiliary ("j'ai") is a pronoun; German puts the participle last, so
// after its pronoun and auxiliary a name is the object and stays the address's, and only a word
// shaped as a participle is the verb.
TEST(SpokenAddressInASentence, TheWordAfterAnAuxiliaryIsAVerbAsEachLanguageOrdersIt) {
  expectFramed("es", {{"he ", ""}, {"has ", " hoy"}, {"ha ", ""}, {"hemos ", " hoy"}, {"han ", ""}, {"había ", ""}},
               {{"pagado arroba paypal punto com", "pagado arroba paypal.com"},
                {"escrito uno dos arroba correo punto com", "escrito 12@correo.com"}});
  expectFramed("fr", {{"j'ai ", ""}, {"j'ai ", " hier"}, {"j'avais ", ""}},
               {{"payé arobase paypal point com", "payé @ paypal.com"},
                {"écrit un deux arobase free point com", "écrit 12@free.com"}});
  expectFramed("de", {{"er hat ", " geschrieben"}, {"wir haben ", " gefragt"}, {"sie hatte ", " angerufen"}},
               {{"anna at web punkt de", "anna@web.de"}, {"max at gmx punkt de", "max@gmx.de"}});
  expectFramed("en", {{"she has ", " in her contacts"}, {"he ", ""}, {"i have ", ""}},
               {{"j smith at gmail dot com", "jsmith@gmail.com"}, {"a b at gmail dot com", "ab@gmail.com"}});
  expectFramed("de", {{"weil er ", " schrieb"}, {"ob sie ", " kennt"}, {"dass wir ", " fragten"}},
               {{"anna at web punkt de", "anna@web.de"}, {"max at gmx punkt de", "max@gmx.de"}});
  expectFramed("de", {{"er hat ", ""}, {"sie hat ", " heute"}},
               {{"bezahlt at ebay punkt de", "bezahlt at ebay.de"}, {"gekauft at ebay punkt de", "gekauft at ebay.de"},
                {"eingekauft at ebay punkt de", "eingekauft at ebay.de"},
                {"studiert at uni punkt de", "studiert at uni.de"}});
  // Each prefix of a participle and each particle before its "ge"; a name ending as one does,
  // with "ge" inside it or none, is the object.
  for (const char* participle : {"bezahlt", "erzählt", "verschickt", "zerstört", "entdeckt", "empfohlen", "missbraucht",
                                 "gezahlt", "abgeholt", "angerufen", "aufgeschrieben", "ausgezahlt", "eingekauft",
                                 "mitgeteilt", "nachgefragt", "vorgestellt", "weggeschickt", "zugeschickt",
                                 "zurückgeschickt", "hergeschickt", "hingeschickt", "losgeschickt", "festgestellt",
                                 "freigegeben"}) {
    const std::string text = std::string("er hat ") + participle + " at ebay punkt de";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), std::string("er hat ") + participle + " at ebay.de") << text;
  }
  expectFramed("de", {{"er hat ", " geschrieben"}},
               {{"jürgen at web punkt de", "jürgen@web.de"}, {"carsten at web punkt de", "carsten@web.de"},
                {"morgen at web punkt de", "morgen@web.de"}});
}

// No e-mail address has a written amount for its name ("$5", "€5"), and an amount before "at"
// leaves a domain of one separator read alone: in every language with addresses, each amount
// spoken and written before each domain.
TEST(SpokenAddressInASentence, AnAmountBeforeADomainOfOneSeparator) {
  const struct {
    const char* language;
    const char* at;
    const char* atWritten;
    std::pair<const char*, const char*> frame;
    std::vector<std::pair<const char*, const char*>> amounts, domains;
  } languages[] = {
      {"en", " at ", " at ", {"it was ", " today"}, {{"five dollars", "$5"}, {"$5", "$5"}, {"5%", "5%"}, {"€20", "€20"}},
       {{"amazon dot com", "amazon.com"}, {"ebay dot org", "ebay.org"}}},
      {"es", " arroba ", " arroba ", {"fueron ", " hoy"}, {{"cinco euros", "€5"}, {"€5", "€5"}, {"veinte dólares", "$20"}},
       {{"amazon punto com", "amazon.com"}, {"tienda punto net", "tienda.net"}}},
      {"fr", " arobase ", " @ ", {"c'était ", " hier"}, {{"cinq euros", "5 €"}, {"5 €", "5 €"}, {"vingt dollars", "20 $"}},
       {{"amazon point com", "amazon.com"}, {"boutique point org", "boutique.org"}}},
      {"de", " at ", " at ", {"es waren ", " heute"}, {{"fünf euro", "€5"}, {"€5", "€5"}, {"$20", "$20"}},
       {{"amazon punkt com", "amazon.com"}, {"shop punkt de", "shop.de"}}},
  };
  for (const auto& l : languages) {
    for (const auto& [amount, written] : l.amounts) {
      for (const auto& [domain, domainWritten] : l.domains) {
        for (const auto& [before, after] : {std::pair<const char*, const char*>{"", ""}, l.frame}) {
          const std::string text = std::string(before) + amount + l.at + domain + after;
          EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                    std::string(before) + written + l.atWritten + domainWritten + after)
              << l.language << ": " << text;
        }
      }
    }
  }
}

// German "punkt" before a clock's hour (0 to 24) that ends the clause or goes on with "Uhr" is
// "on the dot", where before a number past an hour or a count with its noun it is the full stop;
// the French "point final" and the Spanish "punto final" are the full stop whole.
TEST(SpokenMarksInASentence, PunktBeforeAnHourIsOnTheDotAndPointFinalIsTheStop) {
  expectFramed("de", {{"er kam punkt ", ""}, {"er kam punkt ", "."}, {"er kam punkt ", ", dann"}},
               {{"zwölf", "12"}, {"vierundzwanzig", "24"}, {"zehn", "10"}});
  expectFramed("de", {{"wir essen ", ""}, {"", " bin ich da"}}, {{"punkt zwölf uhr", "Punkt 12 Uhr"}, {"punkt zehn uhr", "Punkt 10 Uhr"}});
  expectSentences({
      {"de", "er kam punkt fünfundzwanzig", "er kam . 25"},
      {"de", "er kam spät punkt zwölf leute warteten", "er kam spät . 12 leute warteten"},
      {"de", "das ist alles punkt", "das ist alles ."},
      {"fr", "il est à paris point final", "il est à paris ."},
      {"es", "eso es todo punto final", "eso es todo ."},
      {"es", "es el punto final del viaje", "es el punto final del viaje"},
      {"fr", "il est là point final merci", "il est là . merci"},
      {"fr", "c'est le point final du débat", "c'est le point final du débat"},
  });
}

// Three spoken full stops in a row, or the ellipsis's name, are one ellipsis, in each frame of each
// language; two stay two marks.
TEST(SpokenMarksInASentence, ThreeSpokenStopsAreAnEllipsis) {
  expectFramed("en", {{"and then ", " he left"}, {"", ""}, {"wait ", ", what"}},
               {{"dot dot dot", "..."}, {"ellipsis", "..."}, {"dot dot", ". ."}});
  expectFramed("es", {{"y luego ", " se fue"}, {"", ""}}, {{"punto punto punto", "..."}, {"puntos suspensivos", "..."}});
  expectFramed("fr", {{"et puis ", " il est parti"}, {"", ""}},
               {{"point point point", "..."}, {"points de suspension", "..."}});
  expectFramed("de", {{"und dann ", " ging er"}, {"", ""}}, {{"punkt punkt punkt", "..."}, {"auslassungspunkte", "..."}});
}

// A spoken mark is dictated where it ends a clause or stands between two sentences; right after
// a determiner (an article, a demonstrative or possessive, a preposition joined with an article)
// it is a noun of the sentence and stays a word, each mark word of each language.
TEST(SpokenMarksInASentence, AfterADeterminerAreNouns) {
  const struct {
    const char* language;
    std::vector<std::pair<const char*, const char*>> marks;
    std::vector<std::pair<const char*, const char*>> nounFrames, markFrames;
  } languages[] = {
      {"en", {{"period", "."}, {"comma", ","}, {"colon", ":"}, {"dash", "-"}, {"question mark", "?"}},
       {{"the ", " on the map"}, {"draw a ", ""}, {"an ", " here"}, {"this ", " is big"}, {"their ", " moved"}},
       {{"i am done ", ""}, {"hello ", " goodbye"}, {"it moved ", " then it stopped"}}},
      {"es", {{"punto", "."}, {"coma", ","}, {"guión", "-"}, {"punto y coma", ";"}},
       {{"el ", " de encuentro"}, {"es un ", " importante"}, {"ese ", ""}, {"desde su ", " de vista"}, {"cerca del ", " final"}},
       {{"ya terminé ", ""}, {"hola ", " adiós"}, {"vino tarde ", " luego se fue"}}},
      {"fr", {{"point", "."}, {"virgule", ","}, {"tiret", "-"}, {"point virgule", ";"}},
       {{"le ", " de vue"}, {"c'est un ", " important"}, {"à ce ", ""}, {"mettre au ", " final"}, {"chaque ", " compte"}},
       {{"c'est fini ", ""}, {"bonjour ", " au revoir"}, {"il est venu ", " puis il est parti"}}},
      {"de", {{"Punkt", "."}, {"Komma", ","}, {"Doppelpunkt", ":"}, {"Bindestrich", "-"}},
       {{"der ", " ist klar"}, {"das ist ein ", ""}, {"bis zum ", " hier"}, {"dieser ", " fehlt"}, {"kein ", " mehr"}},
       {{"das ist alles ", ""}, {"hallo ", " tschüss"}, {"er kam spät ", " dann ging er"}}},
  };
  for (const auto& l : languages) {
    for (const auto& [spoken, mark] : l.marks) {
      for (const auto& [before, after] : l.nounFrames) {
        const std::string text = std::string(before) + spoken + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16), text) << l.language << ": " << text;
      }
      for (const auto& [before, after] : l.markFrames) {
        const std::string text = std::string(before) + spoken + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16), std::string(before) + mark + after)
            << l.language << ": " << text;
      }
    }
  }
}

// A decimal begins with its whole part: German "komma" and "punkt", French "virgule" and "point"
// and Spanish "coma" and "punto" after a word that is no number are the dictated comma or full
// stop, and what follows is read on its own, each frame of a number after it; after a number word
// they are the decimal point, its part after said digit by digit or in numbers from ten to
// ninety-nine, as prices and heights are.
TEST(SpokenMarksInASentence, AMarkAfterAWordIsTheMarkAfterANumberThePoint) {
  const struct {
    const char* language;
    const char* spoken;
    const char* written;
  } cases[] = {
      {"de", "ja komma fünf minuten", "ja , 5 min"},
      {"de", "ich kaufe zwei äpfel komma drei birnen", "ich kaufe zwei äpfel , drei birnen"},
      {"de", "wir waren da komma zwei tage lang", "wir waren da , zwei tage lang"},
      {"de", "gut komma zehn euro", "gut , €10"},
      {"de", "zwei komma fünf minuten", "2,5 min"},
      {"de", "null komma fünf prozent", "0,5 %"},
      {"de", "er ist eins komma achtzig groß", "er ist 1,80 groß"},
      {"de", "drei komma vierzig euro", "€3,40"},
      {"de", "zwei komma fünfzehn meter", "2,15 m"},
      {"de", "eins komma fünfundzwanzig liter", "1,25 l"},
      {"de", "das sind drei komma zehn", "das sind 3,10"},
      {"de", "das sind drei komma neunundneunzig", "das sind 3,99"},
      {"de", "das sind drei komma null neun", "das sind 3,09"},
      {"fr", "oui virgule cinq minutes", "oui , 5 min"},
      {"fr", "bon virgule trois personnes", "bon , trois personnes"},
      {"fr", "trois virgule cinq minutes", "3,5 min"},
      {"fr", "zéro virgule cinq", "0,5"},
      {"de", "das war gut punkt drei leute kamen", "das war gut . drei leute kamen"},
      {"de", "ja punkt fünf minuten", "ja . 5 min"},
      {"fr", "c'était bien point trois personnes sont venues", "c'était bien . trois personnes sont venues"},
      {"fr", "oui point deux jours", "oui . deux jours"},
      {"es", "estuvo bien punto tres personas vinieron", "estuvo bien . tres personas vinieron"},
      {"es", "llegamos tarde punto dos horas después salimos", "llegamos tarde . 2 h después salimos"},
      {"es", "vale punto dos", "vale . dos"},
      {"es", "la media es tres punto dos", "la media es 3.2"},
      {"es", "sí coma cinco minutos", "sí , 5 min"},
      {"es", "bueno coma diez euros", "bueno , €10"},
      {"es", "dos coma cinco minutos", "2,5 min"},
      {"es", "cero coma cinco por ciento", "0,5 %"},
      // After a preposition, a determiner or another function word the word is an item's noun.
      {"de", "unter punkt zwei steht das", "unter punkt zwei steht das"},
      {"de", "wir kommen zu punkt drei", "wir kommen zu punkt drei"},
      {"es", "del punto dos", "del punto dos"},
      {"es", "pasamos al punto tres", "pasamos al punto tres"},
      {"fr", "passons au point trois", "passons au point trois"},
      {"fr", "du point deux", "du point deux"},
      // Opening a clause the point word is an item's noun too, but for a time read whole with it.
      {"de", "punkt zwei ist wichtig", "punkt zwei ist wichtig"},
      {"de", "punkt eins der tagesordnung", "punkt eins der tagesordnung"},
      {"de", "gut. punkt zwei ist wichtig", "gut. punkt zwei ist wichtig"},
      {"de", "punkt drei uhr", "Punkt 3 Uhr"},
      {"es", "punto dos es importante", "punto dos es importante"},
      {"es", "bien. punto tres", "bien. punto tres"},
      {"fr", "point deux est important", "point deux est important"},
      {"de", "komma fünf", "0,5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalize_sentence_with_max_span_lang(c.spoken, c.language, 16), c.written) << c.language << ": " << c.spoken;
  }
}

// A price is said the short way after a verb of costing or paying: the whole, then its
// hundredths as a number from ten to ninety-nine or as zero and a digit, written with the decimal
// comma, after every verb of each language and before what may follow it.
TEST(SpokenPriceInASentence, TwoNumbersAfterAVerbOfCostingAreAPrice) {
  const struct {
    const char* language;
    std::vector<const char*> verbs;
    std::vector<const char*> afters;
    std::vector<Form> forms;
  } languages[] = {
      {"de",
       {"kostet", "kosten", "kostete", "kosteten", "gekostet", "zahlt", "zahle", "zahlte", "gezahlt", "bezahlt", "bezahle",
        "bezahlte", "macht"},
       {"", " und der kuchen auch", " bitte"},
       {{"neunzehn neunundneunzig", "19,99"},
        {"zwei fünfzig", "2,50"},
        {"eins zehn", "1,10"},
        {"neun neunzehn", "9,19"},
        {"neunundneunzig neunundneunzig", "99,99"},
        {"drei null fünf", "3,05"},
        {"drei null neun", "3,09"}}},
      {"es",
       {"cuesta", "cuestan", "costó", "costaron", "costaba", "vale", "valen", "valió", "pagué", "pagó", "pago", "cobran",
        "cobra", "cobró"},
       {"", " y el pastel también", " cada uno"},
       {{"diecinueve con noventa y nueve", "19,99"},
        {"diecinueve noventa y nueve", "19,99"},
        {"treinta y cinco cincuenta", "35,50"},
        {"uno diez", "1,10"},
        {"nueve con diecinueve", "9,19"},
        {"noventa y nueve noventa y nueve", "99,99"},
        {"tres cero cinco", "3,05"}}},
      {"fr",
       {"coûte", "coûtent", "coûtait", "coûté", "coute", "coutent", "vaut", "valent", "fait", "payé", "paye", "paie"},
       {"", " et le gâteau aussi", " chacun"},
       {{"dix-neuf quatre-vingt-dix-neuf", "19,99"},
        {"vingt et un trente", "21,30"},
        {"deux cinquante", "2,50"},
        {"un dix", "1,10"},
        {"neuf dix-neuf", "9,19"},
        {"quatre-vingt-dix-neuf quatre-vingt-dix-neuf", "99,99"},
        {"trois zéro cinq", "3,05"}}},
  };
  for (const auto& l : languages) {
    for (const char* verb : l.verbs) {
      for (const char* after : l.afters) {
        for (const auto& form : l.forms) {
          const std::string before = std::string("das ") + verb + " ";
          EXPECT_EQ(normalize_sentence_with_max_span_lang(before + form.spoken + after, l.language, 16),
                    before + form.written + after)
              << l.language << ": " << before << form.spoken << after;
        }
      }
    }
  }
}

// After a till's copula ("das sind", "c'est", "son" opening the text, "sind das"), a verb of costing
// in any tense, or a price's noun and its copula ("der preis ist", "el precio es de"), with words of
// a total or a moment between or not, two numbers are a price too, each cue of each language; a
// copula after another subject, or in the past after a demonstrative, asks for none.
TEST(SpokenPriceInASentence, AfterATillsCopulaOrAPricesNounTwoNumbersAreAPrice) {
  const struct {
    const char* language;
    std::vector<const char*> cues;
    std::vector<Form> forms;
  } languages[] = {
      {"de",
       {"das sind ", "dies sind ", "das ist ", "der preis ist ", "der gesamtpreis ist ", "der endpreis war ",
        "der betrag ist ", "der gesamtbetrag waren ", "die summe ist ", "die miete beträgt ", "das wären ", "das wäre ",
        "macht zusammen ", "das macht dann ", "zusammen sind das ", "dann ist das ", "macht das ", "es kostet insgesamt ",
        "das kostet jetzt nur ", "die preise betragen ", "das machen ", "das ticket ist ", "der eintritt ist ", "danke. das sind "},
       {{"zwölf fünfzig", "12,50"}, {"neun neunundneunzig", "9,99"}}},
      {"es",
       {"son ", "eso son ", "esto es ", "el precio es ", "el precio es de ", "el total son ", "el importe fue ",
        "el precio era ", "el total eran ", "el importe fueron ", "serán ", "será ", "eso será ", "en total son ",
        "cuesta en total ", "costará ", "costarán ", "costaría ", "valdrá ", "valdría ", "pagaré ", "cobrarán ",
        "eso sería ", "son solo ", "te sale a ", "salen a ", "me salió a ", "el billete es de ", "gracias. son "},
       {{"doce cincuenta", "12,50"}, {"nueve noventa y nueve", "9,99"}}},
      {"fr",
       {"c'est ", "ça est ", "le prix est ", "le prix est de ", "le total était ", "le montant est de ",
        "les prix sont ", "le montant était ", "ça vous fera ", "ça fera ", "ça ferait ", "ça sera ", "ça serait ",
        "ça coûte au total ", "ça coûtera ", "ça coûterait ", "ça vaudra ", "je paierai ", "c'est seulement ",
        "ça fait en tout ", "ça faisait ", "ça valait ", "ils coûtaient ", "le menu est à ", "le billet est de "},
       {{"douze cinquante", "12,50"}, {"neuf quatre-vingt-dix-neuf", "9,99"}}},
  };
  for (const auto& l : languages) {
    for (const char* cue : l.cues) {
      for (const auto& form : l.forms) {
        EXPECT_EQ(normalize_sentence_with_max_span_lang(std::string(cue) + form.spoken, l.language, 16),
                  std::string(cue) + form.written)
            << l.language << ": " << cue << form.spoken;
      }
    }
  }
  expectSentences({
      {"de", "das war neunzehn neunundneunzig", "das war 1999"},
      {"de", "es ist zwölf fünfzig", "es ist 12:50 Uhr"},
      {"de", "das sind zwanzig dreißig leute", "das sind 20, 30 leute"},
      {"es", "los niños son doce cincuenta", "los niños son 12 50"},
      {"es", "eran doce cincuenta", "eran 12 50"},
      {"fr", "ils sont douze cinquante", "ils sont 12 50"},
      {"fr", "c'était douze cinquante", "c'était 12 50"},
      {"fr", "c 'est douze cinquante", "c 'est 12 50"},  // no "c'" glued to its copula
      {"de", "wir sind dann zwölf fünfzig", "wir sind dann 1250"},
      // Two words at most between the cue and the price.
      {"de", "das kostet jetzt nur zwölf fünfzig", "das kostet jetzt nur 12,50"},
      {"de", "das kostet dann jetzt nur zwölf fünfzig", "das kostet dann jetzt nur 1250"},
      {"de", "das war dann neunzehn neunundneunzig", "das war dann 1999"},
      {"es", "es doce cincuenta", "es 12 50"},
      {"es", "son las doce cincuenta", "son las 12:50"},
      {"es", "fueron doce cincuenta", "fueron 12 50"},
      {"es", "voy a doce cincuenta", "voy a 12 50"},
      {"es", "gracias. es doce cincuenta", "gracias. es 12 50"},
      {"fr", "il est à douze cinquante", "il est à 12 50"},
  });
}

// A German clause may put its verb of costing or paying last: an infinitive or a participle after
// the two numbers, or a finite form after the clause's subject, makes them a price; after a time's
// words a finite verb is the main clause's, and a year's noun before them makes them its year.
TEST(SpokenPriceInASentence, AGermanVerbOfCostingAfterTheNumbersAsksForAPrice) {
  expectFramed("de",
               {{"das würde ", " kosten"}, {"das hat ", " gekostet"}, {"ich habe ", " bezahlt"}, {"ich habe ", " gezahlt"},
                {"wir müssen ", " zahlen"}, {"wir müssen ", " bezahlen"}, {"die kosten würden ", " betragen"},
                {"weil es ", " kostet"}, {"weil das ", " kostete"}, {"wenn er ", " zahlt"}},
               {{"zwölf fünfzig", "12,50"}, {"neun neunundneunzig", "9,99"}, {"drei null fünf", "3,05"}});
  expectSentences({{"de", "im jahr neunzehn neunundneunzig kostete das viel", "im jahr 1999 kostete das viel"},
                   {"de", "im jahr neunzehn neunundneunzig gekostet", "im jahr 1999 gekostet"},
                   {"de", "neunzehn neunundneunzig kostet das", "1999 kostet das"},
                   {"de", "wir haben zwölf fünfzig gemacht", "wir haben 1250 gemacht"}});
}

// A short price needs its verb, a whole of one to ninety-nine and hundredths of two digits; a
// number word after it makes a longer number, a noun after it is counted, and a currency after it
// is the price's.
TEST(SpokenPriceInASentence, OtherNumbersAfterAVerbOfCostingAreNoShortPrice) {
  expectSentences({
      {"de", "das kostet neunzehn neunundneunzig euro", "das kostet €19,99"},
      {"de", "das kostet neunzehn euro neunundneunzig", "das kostet €19,99"},
      {"de", "wir waren neunzehn neunundneunzig", "wir waren 1999"},
      {"de", "das kostet zwei tausend", "das kostet 2000"},
      {"de", "das kostet hundert zwanzig", "das kostet 120"},
      {"de", "das kostet zwei fünf", "das kostet zwei fünf"},
      {"de", "das kostet zwei null null", "das kostet zwei null null"},
      {"de", "das kostet zwanzig dreißig minuten", "das kostet 20, 30 min"},
      {"de", "das kostet neunzehn neunundneunzig neun", "das kostet 19 99 neun"},
      {"de", "das kostet zehn fünfzehn euro", "das kostet €10, €15"},
      {"de", "das kostet zehn fünfzehn", "das kostet 10,15"},
      // An estimate steps by fives up to twice its first count, or by one up to ten.
      {"de", "das kostet zehn zwanzig euro", "das kostet €10, €20"},
      {"de", "das kostet zehn fünfundzwanzig euro", "das kostet €10,25"},
      {"de", "das kostet zwölf zwanzig euro", "das kostet €12,20"},
      {"de", "das kostet zehn elf euro", "das kostet €10,11"},
      {"de", "das kostet neun zehn euro", "das kostet neun zehn euro"},
      {"de", "das kostet zehn zehn euro", "das kostet €10,10"},  // an estimate goes up
      {"es", "cuesta veinte veinte euros", "cuesta €20,20"},
      {"es", "cuesta diez veinte euros", "cuesta €10, €20"},
      {"es", "cuesta doce veinte euros", "cuesta €12,20"},
      {"es", "cuesta diecinueve noventa y nueve euros", "cuesta €19,99"},
      {"es", "cuesta diecinueve noventa y nueve dólares", "cuesta $19,99"},
      {"es", "éramos diecinueve noventa", "éramos 19 90"},
      {"es", "cuesta dos mil", "cuesta 2000"},
      {"es", "cuesta cero cincuenta", "cuesta cero cincuenta"},
      {"es", "cuesta diez veinte minutos", "cuesta 10, 20 min"},
      {"fr", "ça coûte dix-neuf quatre-vingt-dix-neuf euros", "ça coûte 19,99 €"},
      {"fr", "nous étions dix-neuf quatre-vingt-dix", "nous étions 19 90"},
      {"fr", "ça coûte deux mille", "ça coûte 2000"},
      {"fr", "ça coûte zéro cinquante", "ça coûte zéro cinquante"},
      {"fr", "il fait vingt trente degrés", "il fait 20, 30 °"},
      {"fr", "ça fait vingt ans", "ça fait 20 ans"},
  });
  // A short price ends at the span's limit: hundredths said past it are none of it.
  for (const auto& [span, written] : {std::pair<std::size_t, const char*>{2, "das kostet drei null fünf"},
                                      {3, "das kostet 3,05"}}) {
    EXPECT_EQ(normalize_sentence_with_max_span_lang("das kostet drei null fünf", "de", span), written) << span;
  }
  EXPECT_EQ(normalize_sentence_with_max_span_lang("das kostet drei zwanzig", "de", 1), "das kostet drei zwanzig");
  EXPECT_EQ(normalize_sentence_with_max_span_lang("das kostet drei zwanzig", "de", 2), "das kostet 3,20");
}

// A name and a file extension said with a dot between them name a file, every extension of the
// list in every frame and language; before a plain word ("goodbye", and "log", an everyday word
// left off the list) the English "dot" is a word, and a determiner before it is the sentence's.
TEST(SpokenAddressInASentence, ANameDotAFileExtensionIsAFileName) {
  expectFramed("en", {{"the file is called ", ""}, {"open ", " now"}, {"i sent ", ", then left"}},
               {{"report dot pdf", "report.pdf"},   {"report dot txt", "report.txt"},   {"report dot doc", "report.doc"},
                {"report dot docx", "report.docx"}, {"report dot odt", "report.odt"},   {"report dot rtf", "report.rtf"},
                {"report dot xls", "report.xls"},   {"report dot xlsx", "report.xlsx"}, {"report dot ods", "report.ods"},
                {"report dot csv", "report.csv"},   {"report dot ppt", "report.ppt"},   {"report dot pptx", "report.pptx"},
                {"report dot odp", "report.odp"},   {"report dot jpg", "report.jpg"},   {"report dot jpeg", "report.jpeg"},
                {"report dot png", "report.png"},   {"report dot gif", "report.gif"},   {"report dot svg", "report.svg"},
                {"report dot bmp", "report.bmp"},   {"report dot mp3", "report.mp3"},   {"report dot mp4", "report.mp4"},
                {"report dot wav", "report.wav"},   {"report dot ogg", "report.ogg"},   {"report dot flac", "report.flac"},
                {"report dot mov", "report.mov"},   {"report dot avi", "report.avi"},   {"report dot mkv", "report.mkv"},
                {"report dot zip", "report.zip"},   {"report dot gz", "report.gz"},     {"report dot rar", "report.rar"},
                {"report dot exe", "report.exe"},   {"report dot json", "report.json"}, {"report dot xml", "report.xml"},
                {"report dot html", "report.html"}, {"report dot iso", "report.iso"},   {"Report dot PDF", "Report.PDF"},
                {"report dot htm", "report.htm"},   {"report dot css", "report.css"},   {"report dot js", "report.js"},
                {"report dot py", "report.py"},     {"report dot cpp", "report.cpp"},   {"report dot java", "report.java"},
                {"report dot epub", "report.epub"}, {"report dot mobi", "report.mobi"}, {"report dot md", "report.md"},
                {"report dot tsv", "report.tsv"},   {"report dot webp", "report.webp"}, {"report dot heic", "report.heic"},
                {"report dot tif", "report.tif"},   {"report dot tiff", "report.tiff"}, {"report dot m4a", "report.m4a"},
                {"report dot aac", "report.aac"},   {"report dot psd", "report.psd"},   {"report dot yaml", "report.yaml"},
                {"report dot yml", "report.yml"},   {"report dot sql", "report.sql"},   {"report dot apk", "report.apk"},
                {"backup dot tar dot gz", "backup.tar.gz"}, {"hello dot goodbye", "hello dot goodbye"},
                {"done dot log", "done dot log"}, {"a dot pdf file", "a dot pdf file"}});
  expectFramed("es", {{"el archivo es ", ""}, {"abre ", " ahora"}},
               {{"informe punto pdf", "informe.pdf"}, {"informe punto docx", "informe.docx"},
                {"foto punto jpg", "foto.jpg"}, {"hola punto adiós", "hola . adiós"}});
  expectFramed("fr", {{"le fichier s'appelle ", ""}, {"ouvre ", " maintenant"}},
               {{"rapport point pdf", "rapport.pdf"}, {"rapport point txt", "rapport.txt"},
                {"photo point png", "photo.png"}, {"bonjour point merci", "bonjour . merci"}});
  expectFramed("de", {{"die datei heißt ", ""}, {"öffne ", " jetzt"}},
               {{"bericht punkt pdf", "bericht.pdf"}, {"bericht punkt csv", "bericht.csv"},
                {"lied punkt mp3", "lied.mp3"}, {"hallo punkt tschüss", "hallo . tschüss"}});
}

// An English mark's word after "her" said as the possessive, or after a noun and before a
// subject's verb, is the noun; between two clauses it is the mark.
TEST(SpokenMarksInASentence, AfterAPossessiveOrANounBeforeItsVerbAreNouns) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"so ", " today"}};
  for (const auto& [mark, written] : {std::pair<const char*, const char*>{"period", "."}, {"colon", ":"}, {"dash", "-"}}) {
    for (const auto& [before, after] : {std::pair<const char*, const char*>{"her ", " was late"}, {"the trial ", " ends soon"},
                                        {"the grace ", " is over"}, {"a waiting ", " will apply"}, {"our test ", " lasted"}}) {
      for (const auto& [open, close] : frames) {
        const std::string text = std::string(open) + before + mark + after + close;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), text) << text;
      }
    }
    for (const auto& [before, after] : {std::pair<const char*, const char*>{"i am here ", " we can go"},
                                        {"thanks for the gift ", " see you"}, {"i gave it to her ", " the next day"},
                                        {"dear john ", " thanks"}, {"i love her ", ""}}) {
      const std::string text = std::string(before) + mark + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string(before) + written + after) << text;
    }
  }
}

// "dash" is a verb without an object too: after a word that asks for a verb, at the end of the
// sentence, before a mark or before each adverb or preposition of where it takes, it is the verb;
// before any other word, or after a word that asks for no verb, it is the mark, and the other mark
// verbs end the clause.
TEST(SpokenMarksInASentence, DashWithNoObjectAfterAModalIsTheVerb) {
  for (const char* asker : {"we need to ", "i have to ", "you must ", "let's ", "we'll ", "i gotta ", "we're gonna ",
                            "i wanna "}) {
    for (const char* after : {"", ".", ", then we eat", " off", " away", " out", " home", " back", " over", " across",
                              " down", " up", " around", " now", " then", " there", " here", " today", " tonight",
                              " soon", " again", " quickly", " to the station", " into the shop", " through the rain",
                              " past the gate", " for the door"}) {
      const std::string text = std::string(asker) + "dash" + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), text) << text;
    }
    const std::string text = std::string(asker) + "dash quite fast";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string(asker) + "- quite fast") << text;
  }
  expectSentences({{"en", "it was great dash now what", "it was great - now what"},
                   {"en", "we need to slash now", "we need to / now"},
                   {"en", "we need to dot", "we need to ."}});
}

// A spoken mark that is also a verb, between a word that asks for a verb ("to", a modal, "let's",
// a negated auxiliary, "'ll") and its object (an article, a possessive, an object pronoun), is
// that verb, each such mark in each frame; without the word before, without the object (but for
// "dash", below), or with a mark that is no verb, the mark stays dictated.
TEST(SpokenMarksInASentence, AMarkThatIsAVerbAfterAModalIsTheVerb) {
  const std::vector<const char*> askers = {"we need to ", "you must ", "they will ", "i can ", "we should ", "let's ",
                                           "let\u2019s ", "we'll ", "don't ", "you might ", "it would ", "we could ",
                                           "we shall ", "you may ", "you cannot ", "i gotta ", "i'm gonna ", "i wanna "};
  const std::vector<const char*> marks = {"dot", "dash", "hash", "slash", "pipe", "underscore"};
  const std::vector<const char*> objects = {" the i's", " their hopes", " them", " it", " every line"};
  for (const char* asker : askers) {
    for (const char* mark : marks) {
      for (const char* object : objects) {
        const std::string text = std::string(asker) + mark + object;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), text) << text;
      }
    }
  }
  expectSentences({
      {"en", "i am done dot the next day", "i am done dot the next day"},
      {"en", "it was great dash the best day", "it was great - the best day"},
      {"en", "i gave it to her dot the next day", "i gave it to her dot the next day"},
      {"en", "i gave it to her period the next day", "i gave it to her . the next day"},
      {"en", "we need to dot", "we need to ."},
      {"en", "that is what we need to dot then we leave", "that is what we need to dot then we leave"},
      {"en", "that is what we need to period then we leave", "that is what we need to . then we leave"},
      {"en", "we need to comma the list", "we need to , the list"},
      {"en", "you must period the end", "you must . the end"},
  });
}

// The determiner makes a noun of the mark after the adjectives between them too ("the same dot",
// "el mismo punto de vista"), each adjective after each determiner before each mark word; an
// adjective after a word that is no determiner leaves the mark dictated.
TEST(SpokenMarksInASentence, AfterADeterminerAndItsAdjectivesAreNouns) {
  const struct {
    const char* language;
    std::vector<const char*> determiners, adjectives, marks;
    const char* after;
    std::vector<std::pair<const char*, const char*>> dictated;
  } languages[] = {
      {"en", {"the ", "a ", "this "}, {"same ", "other ", "last ", "little ", "red ", "same little "},
       {"dot", "comma", "dash", "period"}, " on the map", {{"that looks new dot", "that looks new ."}}},
      {"es", {"el ", "ese ", "desde el "}, {"mismo ", "último ", "primer ", "pequeño ", "mismo pequeño "},
       {"punto", "guión", "punto y coma"}, " de vista", {{"es nuevo punto", "es nuevo ."}}},
      {"fr", {"le ", "du ", "ce "}, {"même ", "dernier ", "petit ", "prochain ", "même petit "},
       {"point", "tiret", "point virgule"}, " de vue", {{"c'est nouveau point", "c'est nouveau ."}}},
      {"de", {"der ", "ein ", "zum "}, {"gleiche ", "erste ", "letzte ", "kleine ", "wichtige ", "neue kleine "},
       {"Punkt", "Komma", "Doppelpunkt"}, " ist klar",
       {{"er kam als erste Punkt", "er kam als erste ."}, {"die Seite Punkt", "die Seite ."}}},
  };
  for (const auto& l : languages) {
    for (const char* determiner : l.determiners) {
      for (const char* adjective : l.adjectives) {
        for (const char* mark : l.marks) {
          for (const char* after : {l.after, ""}) {
            const std::string text = std::string(determiner) + adjective + mark + after;
            EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16), text) << l.language << ": " << text;
          }
        }
      }
    }
    for (const auto& [text, written] : l.dictated) {
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16), written) << l.language << ": " << text;
    }
  }
}

// A mark word that joins two parts of an address, said where none is, belongs to the words around
// it: a dot before an address's ending is the noun "dot com", and a symbol (a mark that ends no
// clause and parts none, as a dash does) before an article or possessive is a verb with its
// object ("slash the budget"). In every frame; a mark that ends or parts a clause before an
// article, a symbol between two plain words and one before a preposition joined with an article
// stay marks.
TEST(SpokenMarksInASentence, AMarkOfNoAddressBelongsToTheWordsAroundIt) {
  expectFramed("en", {{"we lost money in ", " stocks"}, {"invest in ", ""}, {"the ", " bubble"}},
               {{"dot com", "dot com"}, {"dot org", "dot org"}, {"dot net", "dot net"}});
  expectFramed("es", {{"invirtió en ", ""}, {"invirtió en ", " y perdió"}, {"la burbuja de las ", ""}},
               {{"punto com", "punto com"}, {"punto org", "punto org"}});
  expectFramed("fr", {{"il a investi dans ", ""}, {"la bulle des ", " a éclaté"}},
               {{"point com", "point com"}, {"point net", "point net"}});
  expectFramed("de", {{"er investierte in ", ""}, {"die Blase der ", " platzte"}},
               {{"punkt com", "punkt com"}, {"Punkt com", "Punkt com"}});
  expectFramed("en", {{"at least ", " the budget"}, {"they will ", " our costs"}, {"we must ", " their prices"},
                      {"", " this plan"}},
               {{"slash", "slash"}, {"hash", "hash"}, {"pipe", "pipe"}});
  expectSentences({
      {"en", "i am done period the next day", "i am done . the next day"},
      {"en", "i am done dot the next day", "i am done dot the next day"},
      {"en", "and slash or", "and / or"},
      {"en", "it was great dash the best day", "it was great - the best day"},
      {"fr", "bonjour tiret au revoir", "bonjour - au revoir"},
  });
}

// An adverb that grades the adjective goes with it, and German adjectives are known by their
// stems in every grade: the mark after them is still a noun. A German noun with an adjective's
// ending ("Lehrer", "Liste") leaves the mark dictated.
TEST(SpokenMarksInASentence, AdjectivesGradedOrOnAGermanStemBeforeTheMarkMakeANoun) {
  expectFramed("en", {{"a ", ""}, {"the ", " on the map"}},
               {{"very small dot", "very small dot"}, {"really big slash", "really big slash"},
                {"quite new comma", "quite new comma"}, {"so tiny dot", "so tiny dot"}, {"best dot", "best dot"},
                {"better dot", "better dot"}, {"worst dot", "worst dot"}, {"worse dot", "worse dot"},
                {"smaller dot", "smaller dot"}, {"smallest dot", "smallest dot"}, {"larger dot", "larger dot"},
                {"biggest dot", "biggest dot"}, {"tiniest dot", "tiniest dot"}, {"shinier dot", "shinier dot"},
                {"newest dot", "newest dot"}, {"glossier dot", "glossier dot"}, {"glossiest dot", "glossiest dot"}});
  // A noun ending as a comparative does keeps the mark after it.
  for (const char* noun : {"corner", "forest", "interest", "request", "tester", "dinner", "letter", "runner", "cashier", "soldier", "pier"}) {
    const std::string text = std::string("the ") + noun + " dot";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string("the ") + noun + " .") << text;
  }
  expectFramed("es", {{"un ", ""}, {"desde el ", " de vista"}},
               {{"muy buen punto", "muy buen punto"}, {"tan pequeño punto", "tan pequeño punto"},
                {"bastante nuevo punto", "bastante nuevo punto"}});
  expectFramed("fr", {{"un ", ""}, {"du ", " de vue"}},
               {{"très bon point", "très bon point"}, {"tout petit point", "tout petit point"},
                {"assez grand point", "assez grand point"}});
  expectFramed("de", {{"ein ", ""}, {"der ", " ist klar"}},
               {{"schöner punkt", "schöner punkt"}, {"kurzer punkt", "kurzer punkt"}, {"sehr kleiner punkt", "sehr kleiner punkt"},
                {"ganz neuer punkt", "ganz neuer punkt"}, {"schönste punkt", "schönste punkt"},
                {"wichtigste punkt", "wichtigste punkt"}, {"kleinere punkt", "kleinere punkt"}});
  expectSentences({
      {"de", "ich sah den lehrer punkt", "ich sah den lehrer ."},
      {"de", "die liste punkt", "die liste ."},
      {"de", "die schwester punkt", "die schwester ."},
      {"en", "it is very small dot", "it is very small ."},
  });
}

// A determiner said right before a dot, or a word of more than one letter that is one, is the
// sentence's, never an address's name, and in Spanish, French and German so is the one word of a
// name after one ("una empresa punto com"): the dot and its ending are the noun "dot com"; a name
// of its own, an e-mail address, a "www" address and an IP address whose number is "un" are still
// addresses.
TEST(SpokenMarksInASentence, ADeterminerBeforeADotNamesNoAddress) {
  expectFramed("en", {{"she worked at ", " startup"}, {"he bought ", " name"}, {"", " firms failed"}},
               {{"a dot com", "a dot com"}, {"some dot com", "some dot com"}, {"many dot net", "many dot net"},
                {"our dot org", "our dot org"}, {"every dot com", "every dot com"}, {"example dot com", "example.com"},
                {"j smith at a dot com", "jsmith@a.com"}});
  expectSentences({{"en", "a b c dot com", "abc.com"}});
  expectFramed("de", {{"das ist ", " blase"}, {"", ""}},
               {{"eine punkt com", "eine punkt com"}, {"ein punkt de", "ein punkt de"}, {"beispiel punkt com", "beispiel.com"}});
  expectFramed("fr", {{"c'est ", " hier"}, {"", ""}},
               {{"une point com", "une point com"}, {"un point un point un point un", "1.1.1.1"},
                {"exemple point com", "exemple.com"}, {"une start-up point com", "une start-up point com"},
                {"des sociétés point net", "des sociétés point net"}, {"la page exemple point com", "la page exemple.com"},
                {"la bulle w w w point bulle point com", "la bulle www.bulle.com"}});
  expectFramed("es", {{"invirtió en ", ""}, {"", " quebró"}},
               {{"una empresa punto com", "una empresa punto com"}, {"las empresas punto org", "las empresas punto org"},
                {"la web ejemplo punto com", "la web ejemplo.com"}, {"ejemplo punto com", "ejemplo.com"},
                {"la tienda ana arroba correo punto com", "la tienda ana@correo.com"}});
  expectFramed("de", {{"er gründete ", ""}, {"", " ging pleite"}},
               {{"eine firma punkt com", "eine firma punkt com"}, {"die seite beispiel punkt com", "die seite beispiel.com"}});
  // A determiner that is a number word before another number word is that number.
  expectFramed("fr", {{"ouvre ", ""}, {"", " merci"}},
               {{"un deux point pdf", "12.pdf"}, {"une deux trois point fr", "123.fr"}, {"un point pdf", "un point pdf"}});
  expectFramed("de", {{"öffne ", ""}, {"", " bitte"}}, {{"ein zwei punkt pdf", "12.pdf"}, {"ein punkt pdf", "ein punkt pdf"}});
}

// A spoken symbol that is also an everyday word is the symbol between two numbers alone.
TEST(SpokenMarksInASentence, OperatorWordsAreSymbolsBetweenNumbers) {
  expectSentences({
      {"en", "two plus two equals four", "2 + 2 = 4"},
      {"en", "she paid plus tax", "she paid plus tax"},
      {"en", "it equals", "it equals"},
      {"en", "plus two", "plus 2"},
      {"en", "two plus", "2 plus"},
      {"fr", "deux plus deux égal quatre", "deux + deux = quatre"},
      {"fr", "il y a plus de gens", "il y a plus de gens"},
      {"fr", "je n'en veux plus", "je n'en veux plus"},
      {"fr", "ça m'est égal", "ça m'est égal"},
      {"fr", "plus tard", "plus tard"},
      {"fr", "vingt plus", "20 plus"},
  });
}

// A mark word inside a noun phrase is the noun, in every frame of each language: the English "dot"
// between two words (English says its full stop "period"), the number sign before a word, a mark
// after a Spanish, French or German preposition with or without adjectives, after a Spanish
// adjective cut short before a noun, and after English "that" following a preposition. The same
// words where a clause ends keep their mark: after a plain word, after "mal" (an adverb too),
// after a German preposition that is a verb's particle, and after "that" at the end.
TEST(SpokenMarksInASentence, AMarkWordInsideANounPhraseIsTheNoun) {
  const auto unchanged = [](std::initializer_list<const char*> texts) {
    std::vector<Form> forms;
    for (const char* text : texts) forms.push_back({text, text});
    return forms;
  };
  expectFramed("en", {{"", ""}, {"she said ", " please"}, {"i think ", ", really"}},
         unchanged({"she wore a polka dot dress at the party", "my site is example dot banana", "we met at the cafe dot later",
                    "i love hash browns", "a hash table", "during that period we ate", "look at that dot on the map",
                    "at that period in time", "a shiny dot on the map", "the tiny dot moved"}));
  expectFramed("en", {{"", ""}, {"she said ", ""}},
         {{"i went home period", "i went home ."}, {"the car is shiny dot", "the car is shiny ."},
          {"look at that period", "look at that ."}, {"hello comma how are you", "hello , how are you"},
          {"i know that period we left", "i know that . we left"}});
  expectFramed("es", {{"", ""}, {"dijo que ", ""}, {"", " y ya"}},
         unchanged({"hasta cierto punto es verdad", "buen punto", "un buen punto", "el primer punto", "entró en coma",
                    "llegamos en punto", "escribe con coma decimal"}));
  expectFramed("es", {{"", ""}, {"dijo que ", ""}},
         {{"lo hizo mal punto", "lo hizo mal ."}, {"llegó tarde punto", "llegó tarde ."}, {"hola coma adiós", "hola , adiós"}});
  expectFramed("de", {{"", ""}, {"er sagte ", ""}, {"", " und so"}},
         unchanged({"bis zu einem gewissen punkt stimmt das", "seit punkt drei", "ohne komma"}));
  expectFramed("de", {{"", ""}, {"er sagte ", ""}},
         {{"mach die tür zu punkt", "mach die tür zu ."}, {"das ist alles punkt", "das ist alles ."}});
  expectFramed("fr", {{"", ""}, {"il a dit ", ""}, {"", " et voilà"}},
         unchanged({"de ce point de vue", "à ce point", "à un certain point", "sans point final", "il est en point",
                    "un nombre avec virgule"}));
  expectFramed("fr", {{"", ""}, {"il a dit ", ""}},
         {{"c'est fini point", "c'est fini ."}, {"bonjour virgule au revoir", "bonjour , au revoir"}});
}

// Every determiner of each language makes the spoken mark after it a noun, and a word that is no
// determiner leaves it the mark.
TEST(SpokenMarksInASentence, EveryDeterminerMakesANoun) {
  const struct {
    const char* language;
    const char* after;
    std::vector<const char*> determiners;
    const char* other;
  } languages[] = {
      {"en", " period is here", {"the", "a", "an", "this", "these", "those", "my", "your", "his", "its", "our", "their", "each", "every", "another", "whose", "which"}, "done"},
      {"es", " punto es claro", {"el", "la", "los", "las", "un", "una", "unos", "unas", "este", "esta", "estos", "estas", "ese", "esa", "esos", "esas", "aquel", "aquella", "mi", "mis", "tu", "tus", "su", "sus", "nuestro", "nuestra", "vuestro", "vuestra", "cada", "otro", "otra", "ningún", "ninguna", "algún", "alguna", "del", "al", "cuyo", "cuya"}, "listo"},
      {"fr", " point est clair", {"le", "la", "les", "un", "une", "des", "du", "au", "aux", "ce", "cet", "cette", "ces", "mon", "ton", "son", "ma", "ta", "sa", "mes", "tes", "ses", "notre", "votre", "nos", "vos", "leur", "leurs", "chaque", "quel", "quelle", "aucun", "aucune"}, "fini"},
      {"de", " Punkt ist klar", {"der", "die", "das", "den", "dem", "des", "ein", "eine", "einen", "einem", "einer", "eines", "dieser", "diese", "dieses", "diesem", "diesen", "jeder", "jede", "jedes", "jedem", "jeden", "mein", "meine", "meinen", "meinem", "dein", "deine", "sein", "seine", "seinen", "ihr", "ihre", "ihren", "unser", "unsere", "kein", "keine", "keinen", "welcher", "welche", "zum", "zur", "am", "im", "beim", "vom", "ins", "ans"}, "fertig"},
  };
  for (const auto& l : languages) {
    for (const char* determiner : l.determiners) {
      const std::string text = std::string(determiner) + l.after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16), text) << l.language << ": " << text;
    }
    const std::string text = std::string(l.other) + l.after;
    EXPECT_NE(normalize_sentence_with_max_span_lang(text, l.language, 16), text) << l.language << ": " << text;
  }
}

// Every adjective, grading adverb and German stem, suffix, grade and ending of each list, between
// a determiner and the mark, makes it a noun, and a word on no list leaves it the mark; every
// English quantifier before "dot com" is no address's name.
TEST(SpokenMarksInASentence, EveryAdjectiveAndGradingAdverbMakesANoun) {
  const struct {
    const char* language;
    const char* determiner;
    const char* after;
    std::vector<const char*> words;
    const char* other;
  } languages[] = {
      {"en", "the ", " period is here", {"same", "other", "first", "second", "third", "last", "next", "final", "only", "whole", "main", "new", "old", "little", "small", "big", "large", "tiny", "huge", "red", "blue", "green", "black", "white", "yellow", "single", "very", "really", "quite", "rather", "so", "too", "extremely"}, "done"},
      {"es", "el ", " punto es claro", {"mismo", "misma", "mismos", "mismas", "último", "última", "primer", "primero", "primera", "segundo", "segunda", "tercer", "tercero", "tercera", "pequeño", "pequeña", "gran", "grande", "nuevo", "nueva", "buen", "bueno", "buena", "mal", "mala", "único", "única", "siguiente", "principal", "mejor", "mejores", "peor", "peores", "mayor", "mayores", "menor", "menores", "muy", "tan", "bastante", "más", "menos", "demasiado"}, "listo"},
      {"fr", "le ", " point est clair", {"même", "mêmes", "dernier", "dernière", "premier", "première", "deuxième", "second", "seconde", "petit", "petite", "grand", "grande", "bon", "bonne", "autre", "seul", "seule", "nouveau", "nouvel", "nouvelle", "gros", "grosse", "prochain", "prochaine", "principal", "meilleur", "meilleure", "meilleurs", "meilleures", "pire", "pires", "moindre", "très", "si", "tout", "toute", "plus", "moins", "assez", "bien", "trop"}, "fini"},
      {"de", "der ", " Punkt ist klar", {"gleiche", "erste", "zweite", "dritte", "letzte", "nächste", "andere", "neue", "alte", "kleine", "große", "grosse", "gute", "einzige", "ganze", "halbe", "rote", "blaue", "grüne", "schwarze", "weiße", "gelbe", "selbe", "schöne", "beste", "kurze", "lange", "hohe", "tiefe", "weite", "starke", "schwache", "helle", "dunkle", "klare", "feine", "dicke", "dünne", "breite", "schmale", "runde", "späte", "frühe", "leere", "volle", "freie", "heiße", "kalte", "warme", "harte", "weiche", "leichte", "schwere", "schnelle", "nahe", "junge", "echte", "wahre", "falsche", "schlechte", "tolle", "eigene", "feste", "enge", "flache", "hübsche", "größte", "höchste", "meiste", "wichtige", "freundliche", "typische", "sichtbare", "endlose", "spannende", "seltsame", "ernsthafte", "kleinem", "kleinen", "kleiner", "kleines", "kleinere", "kleinste", "schönste", "sehr", "ganz", "so", "besonders", "ziemlich", "recht", "zu", "etwas"}, "fertig"},
  };
  for (const auto& l : languages) {
    // An ordinal is still written as one ("the 1st dot"): the mark's word is what is checked.
    const auto keepsTheMarkWord = [&](const char* word) {
      const std::string written = normalize_sentence_with_max_span_lang(std::string(l.determiner) + word + l.after, l.language, 16);
      const std::string after = l.after;
      return written.size() >= after.size() && written.compare(written.size() - after.size(), after.size(), after) == 0;
    };
    for (const char* word : l.words) EXPECT_TRUE(keepsTheMarkWord(word)) << l.language << ": " << word;
    EXPECT_FALSE(keepsTheMarkWord(l.other)) << l.language << ": " << l.other;
  }
  for (const char* quantifier : {"some", "many", "several", "few", "all", "most", "any", "both"}) {
    const std::string text = std::string(quantifier) + " dot com firms";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), text) << text;
  }
}

// The word lists that tell a noun or a verb of the sentence from a dictated mark or address
// belong to English, German, Spanish and French alone: an empty, upper-cased or other code has
// none, though the word is on a list of the four.
TEST(SpokenMarksInASentence, OnlyTheFourLanguagesHaveWordLists) {
  for (const char* language : {"", "EN", "it", "hi"}) {
    for (const char* word : {"the", "der", "el", "le", "au", "same", "gleiche", "mismo", "même", "he", "er", "él", "il",
                             "has", "hat", "ha", "a", "pagó"}) {
      EXPECT_FALSE(is_determiner(language, word)) << language << " " << word;
      EXPECT_FALSE(is_adjective_before_noun(language, word)) << language << " " << word;
      EXPECT_FALSE(is_subject_pronoun(language, word)) << language << " " << word;
      EXPECT_FALSE(is_perfect_auxiliary(language, word)) << language << " " << word;
      EXPECT_FALSE(has_a_verb_ending(language, word)) << language << " " << word;
    }
  }
  for (const auto& [language, determiner, adjective, pronoun, auxiliary] :
       {std::tuple<const char*, const char*, const char*, const char*, const char*>{"en", "the", "same", "he", "has"},
        {"de", "der", "gleiche", "er", "hat"},
        {"es", "el", "mismo", "él", "ha"},
        {"fr", "le", "même", "il", "a"}}) {
    EXPECT_TRUE(is_determiner(language, determiner)) << language;
    EXPECT_TRUE(is_adjective_before_noun(language, adjective)) << language;
    EXPECT_TRUE(is_subject_pronoun(language, pronoun)) << language;
    EXPECT_TRUE(is_perfect_auxiliary(language, auxiliary)) << language;
    EXPECT_EQ(has_a_verb_ending(language, "pagó"), std::string(language) == "es") << language;
  }
  // An ending alone is no verb: "ó" is the joiner, "é" the letter.
  EXPECT_FALSE(has_a_verb_ending("es", "ó"));
  EXPECT_FALSE(has_a_past_ending("es", "ó"));
  EXPECT_FALSE(has_a_past_ending("es", "é"));
}

// A run of spelled letters is an e-mail name, and a whole word said before it joins it only over a
// spoken joiner: the word is the sentence's, mostly its verb ("email a b c at ..."). Before digits
// said one by one a whole word is still the name ("john one two three" is "john123"), unless it is
// shaped as a past verb (English "-ed" and the irregular pasts, Spanish "-ó" and "-é"), which is
// why "josé" before digits is taken for a verb while "josé" alone is a name.
TEST(SpokenAddressInASentence, ASpelledRunIsTheNameAndAWholeWordJoinsItOnlyOverAJoiner) {
  expectFramed("en", {{"", ""}, {"ok ", " today"}, {"so ", ", thanks"}},
               {{"email a b c at gmail dot com", "email abc@gmail.com"},
                {"contact j smith at gmail dot com", "contact jsmith@gmail.com"},
                {"paid one two three at amazon dot com", "paid 123@amazon.com"},
                {"emailed one two at gmail dot com", "emailed 12@gmail.com"},
                {"sent four two at gmail dot com", "sent 42@gmail.com"},
                {"john one two three at gmail dot com", "john123@gmail.com"},
                {"fred one two at gmail dot com", "fred12@gmail.com"},
                {"freed one two at gmail dot com", "freed 12@gmail.com"},
                {"ted one two at gmail dot com", "ted12@gmail.com"},
                {"john dot a b at gmail dot com", "john.ab@gmail.com"},
                {"john underscore one at gmail dot com", "john_1@gmail.com"},
                {"email j o h n at gmail dot com", "email john@gmail.com"},
                {"o t t o at web dot de", "otto@web.de"}});
  expectFramed("de", {{"", ""}, {"also ", " heute"}},
               {{"schreib a b c at web punkt de", "schreib abc@web.de"},
                {"max eins zwei at web punkt de", "max12@web.de"},
                {"max punkt a b at web punkt de", "max.ab@web.de"}});
  expectFramed("es", {{"", ""}, {"bueno ", " hoy"}},
               {{"escribe j p arroba correo punto com", "escribe jp@correo.com"},
                {"pagué uno dos tres arroba correo punto com", "pagué 123@correo.com"},
                {"compré uno dos arroba tienda punto com", "compré 12@tienda.com"},
                {"josé uno dos arroba correo punto com", "josé 12@correo.com"},
                {"josé arroba correo punto com", "josé@correo.com"},
                {"juan uno dos arroba correo punto com", "juan12@correo.com"}});
  expectFramed("fr", {{"", ""}, {"bon ", " merci"}},
               {{"envoie j p arobase exemple point fr", "envoie jp@exemple.fr"},
                {"envoie-le à a b arobase exemple point fr", "envoie-le à ab@exemple.fr"},
                {"jean un deux arobase exemple point fr", "jean12@exemple.fr"}});
}

// A verb an address is the object of, now or in the past, stays out of the digits said one by one
// after it, as a past form does: every listed verb of each language, with English "-s", "-ing" and
// "-ed", in each frame; a name before digits still joins them.
TEST(SpokenAddressInASentence, AVerbOfTheAddressBeforeDigitsIsNoPartOfTheName) {
  const struct {
    const char* language;
    const char* digits;
    const char* address;
    std::vector<std::pair<const char*, const char*>> frames;
    std::vector<const char*> verbs, names;
  } languages[] = {
      {"en", " one two", " at gmail dot com", {{"", ""}, {"please ", " today"}, {"ok ", ", thanks"}, {"quickly ", ""}},
       {"send", "write", "email", "e-mail", "mail", "text", "message", "give", "tell", "ask", "call", "contact", "reach",
        "ping", "forward", "reply", "add", "invite", "copy", "paste", "pasted", "notify", "use", "try", "type", "enter", "pay", "sends",
        "writes", "emails", "sending", "writing", "using", "emailed", "invited", "copied", "sent", "wrote", "written",
        "gave", "given", "told", "paid", "has", "have", "had", "share", "shares", "sharing", "shared", "cc", "bcc", "remind",
        "reminded"},
       {"john", "fred", "mark", "sam"}},
      {"de", " eins zwei", " at web punkt de", {{"", ""}, {"bitte ", " heute"}, {"sofort ", ""}},
       {"schreib", "schreibe", "schreibt", "schreiben", "schick", "schicke", "schickt", "schicken", "send", "sende",
        "sendet", "senden", "mail", "maile", "mailt", "mailen", "frag", "frage", "fragt", "fragen", "gib", "gebe", "gibt",
        "geben", "sag", "sage", "sagt", "sagen", "kontaktier", "kontaktiere", "kontaktiert", "kontaktieren", "nimm",
        "nehme", "nimmt", "nehmen", "probier", "probiere", "probiert", "probieren", "schrieb", "schrieben",
        "geschrieben", "schickte", "schickten", "geschickt", "sandte", "sandten", "gesandt", "sendete", "sendeten",
        "gesendet", "mailte", "mailten", "gemailt", "fragte", "fragten", "gefragt", "gab", "gaben", "gegeben", "sagte",
        "sagten", "gesagt", "kontaktierte", "kontaktierten", "nahm", "nahmen", "genommen", "probierte", "probierten",
        "zahl", "zahle", "zahlt", "zahlen", "zahlte", "zahlten", "gezahlt", "ruf", "rufe", "ruft", "rufen", "rief", "riefen",
        "anrufen", "angerufen", "teil", "teile", "teilt", "teilen", "teilte", "teilten", "geteilt"},
       {"max", "anna"}},
      {"es", " uno dos", " arroba correo punto com", {{"", ""}, {"por favor ", " hoy"}, {"rápido ", ""}},
       {"escribe", "escribo", "escribes", "escriben", "escribir", "envía", "envío", "envías", "envían", "enviar", "manda",
        "mando", "mandas", "mandan", "mandar", "contacta", "contacto", "contactas", "contactar", "llama", "llamo",
        "llamar", "pregunta", "pregunto", "preguntar", "usa", "uso", "usar", "prueba", "pruebo", "probar", "da", "doy",
        "dar", "di", "digo", "decir", "paga", "pago", "pagar", "comparte", "comparto", "compartir", "escribí",
        "escribiste", "enviaste", "mandaste", "pagaste", "compartí", "compartiste", "envíale", "escríbeme", "mándales",
        "dame", "dime", "envíamelo", "escríbeselo", "contáctanos"},
       {"juan", "ana"}},
      {"fr", " un deux", " arobase exemple point fr", {{"", ""}, {"alors ", " merci"}, {"vite ", ""}},
       {"écris", "écrit", "écrivez", "écrivons", "écrire", "envoie", "envoies", "envoyez", "envoyons", "envoyer",
        "contacte", "contactez", "contacter", "appelle", "appelez", "appeler", "demande", "demandez", "demander",
        "utilise", "utilisez", "utiliser", "essaie", "essayez", "essayer", "donne", "donnez", "donner", "dis", "dites",
        "dire", "paie", "paye", "payez", "payer", "partage", "partagez", "partager"},
       {"jean", "marie"}},
  };
  const std::map<std::string, std::string> writtenAddress{
      {"en", "12@gmail.com"}, {"de", "12@web.de"}, {"es", "12@correo.com"}, {"fr", "12@exemple.fr"}};
  for (const auto& l : languages) {
    for (const auto& [before, after] : l.frames) {
      for (const char* verb : l.verbs) {
        const std::string text = std::string(before) + verb + l.digits + l.address + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                  std::string(before) + verb + " " + writtenAddress.at(l.language) + after)
            << l.language << ": " << text;
      }
      for (const char* name : l.names) {
        const std::string text = std::string(before) + name + l.digits + l.address + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                  std::string(before) + name + writtenAddress.at(l.language) + after)
            << l.language << ": " << text;
      }
    }
  }
}

// The same holds for a web address and a file name: a whole word before letters spelled one by
// one, or a verb of an address before digits, is the sentence's; each verb that takes a web
// address or a file, before digits and letters, with each ending, in each frame; a plain word
// before digits still begins the name (French reads digits before "point" as numbers, so its
// names are letters).
TEST(SpokenAddressInASentence, AWordBeforeTheSpelledNameOfAWebAddressOrAFileIsNoPartOfIt) {
  const struct {
    const char* language;
    const char* dot;
    std::vector<std::pair<const char*, const char*>> frames, names;
    std::vector<const char*> verbs;
    const char* plain;
  } languages[] = {
      {"en", " dot ", {{"", ""}, {"please ", " now"}, {"ok ", ", thanks"}}, {{"one two three", "123"}, {"a b c", "abc"}},
       {"open", "visit", "save", "download", "upload", "attach", "print", "load", "delete", "browse", "opened",
        "visiting", "saves"},
       "report"},
      {"de", " punkt ", {{"", ""}, {"bitte ", " jetzt"}}, {{"eins zwei drei", "123"}, {"a b c", "abc"}},
       {"öffne", "öffnet", "öffnen", "öffnete", "besuch", "besuche", "besucht", "besuchen", "besuchte", "speicher",
        "speichere", "speichert", "speichern", "lade", "lädt", "laden"},
       "bericht"},
      {"es", " punto ", {{"", ""}, {"por favor ", " ahora"}}, {{"uno dos tres", "123"}},
       {"abre", "abro", "abrir", "visita", "visito", "visitar", "guarda", "guardo", "guardar", "descarga", "descargo",
        "descargar"},
       "informe"},
      {"fr", " point ", {{"", ""}, {"alors ", " maintenant"}}, {{"a b c", "abc"}},
       {"ouvre", "ouvrez", "ouvrir", "visite", "visitez", "visiter", "enregistre", "enregistrez", "enregistrer",
        "télécharge", "téléchargez", "télécharger"},
       nullptr},
  };
  for (const auto& l : languages) {
    for (const auto& [before, after] : l.frames) {
      for (const char* ending : {"com", "pdf"}) {
        for (const auto& [name, written] : l.names) {
          for (const char* verb : l.verbs) {
            const std::string text = std::string(before) + verb + " " + name + l.dot + ending + after;
            EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                      std::string(before) + verb + " " + written + "." + ending + after)
                << l.language << ": " << text;
          }
        }
        if (l.plain == nullptr) continue;
        const std::string text = std::string(before) + l.plain + " " + l.names[0].first + l.dot + ending + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                  std::string(before) + l.plain + l.names[0].second + "." + ending + after)
            << l.language << ": " << text;
      }
    }
  }
}

// In English and German, whose "at" is the address's, a word after a verb that takes no address
// (after a subject pronoun, or shaped as a past one), with or without a determiner between, is the
// verb's object, and in English any word after a determiner is a noun: the "at" is the sentence's,
// in each frame. After a verb of an address, an auxiliary or a preposition the word is a name.
TEST(SpokenAddressInASentence, TheObjectOfAVerbOfNoAddressIsNoName) {
  expectFramed("en", {{"", ""}, {"so ", " today"}, {"well ", ", thanks"}},
               {{"she bought books at amazon dot com", "she bought books at amazon.com"},
                {"she bought the books at amazon dot com", "she bought the books at amazon.com"},
                {"she bought some books at amazon dot com", "she bought some books at amazon.com"},
                {"they sold many tickets at ticketmaster dot com", "they sold many tickets at ticketmaster.com"},
                {"i ordered shoes at zalando dot com", "i ordered shoes at zalando.com"},
                {"bought books at amazon dot com", "bought books at amazon.com"},
                {"we met john at google dot com", "we met john at google.com"},
                {"email my friend at gmail dot com", "email my friend at gmail.com"},
                {"she emailed john at gmail dot com", "she emailed john@gmail.com"},
                {"i paid john at paypal dot com", "i paid john@paypal.com"},
                {"she has john at gmail dot com", "she has john@gmail.com"},
                {"write to ann at example dot com", "write to ann@example.com"},
                {"he invited james at gmail dot com", "he invited james@gmail.com"},
                {"she bought a b at amazon dot com", "she bought ab@amazon.com"}});
  expectFramed("de", {{"", ""}, {"also ", " heute"}},
               {{"sie kaufte bücher at amazon punkt de", "sie kaufte bücher at amazon.de"},
                {"sie kaufte die bücher at amazon punkt de", "sie kaufte die bücher at amazon.de"},
                {"wir bestellten schuhe at zalando punkt de", "wir bestellten schuhe at zalando.de"},
                {"er schrieb anna at web punkt de", "er schrieb anna@web.de"},
                {"er schickte max at gmx punkt de", "er schickte max@gmx.de"},
                {"die Frau, die anna at web punkt de kennt", "die Frau, die anna@web.de kennt"},
                {"er hat anna at web punkt de geschrieben", "er hat anna@web.de geschrieben"},
                {"sie hat bücher at amazon punkt de gekauft", "sie hat bücher at amazon.de gekauft"},
                {"wir haben die schuhe at zalando punkt de bestellt", "wir haben die schuhe at zalando.de bestellt"},
                {"sie hatte anna at web punkt de angerufen", "sie hatte anna@web.de angerufen"},
                {"er hat anna at web punkt de", "er hat anna@web.de"}});
  expectFramed("en", {{"", ""}}, {{"she has bought books at amazon dot com", "she has bought books at amazon.com"}});
  expectFramed("es", {{"", ""}}, {{"compró libros arroba amazon punto com", "compró libros@amazon.com"}});
}

// An indefinite pronoun that stands for a person is a subject as a personal one is, so the word
// after it, or after it and the auxiliary, is the verb ("quelqu'un a payé un deux arobase ...",
// its typographic apostrophe too), whatever the verb, in each frame.
TEST(SpokenAddressInASentence, AnIndefinitePronounIsASubject) {
  const struct {
    const char* language;
    std::vector<const char*> pronouns, verbs;
    const char* name;
    const char* written;
  } languages[] = {
      {"en", {"someone", "somebody", "everyone", "everybody", "nobody"}, {" pays", " has paid"},
       " one two at gmail dot com", " 12@gmail.com"},
      {"de",
       {"jemand", "niemand", "jeder", "jede", "alle", "keiner", "einer", "beide", "viele", "manche", "einige", "mehrere",
        "wenige"},
       {" zahlt", " hat gezahlt", " kauft"}, " eins zwei at web punkt de", " 12@web.de"},
      {"es", {"alguien", "nadie"}, {" paga", " ha pagado"}, " uno dos arroba correo punto com", " 12@correo.com"},
      {"fr", {"quelqu'un", "quelqu\u2019un", "chacun"}, {" paie", " a payé"}, " un deux arobase exemple point fr",
       " 12@exemple.fr"},
  };
  for (const auto& l : languages) {
    for (const char* pronoun : l.pronouns) {
      for (const char* verb : l.verbs) {
        for (const auto& [before, after] : {std::pair<const char*, const char*>{"", ""}, {"hier ", ", ok"}}) {
          const std::string text = std::string(before) + pronoun + verb + l.name + after;
          EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16),
                    std::string(before) + pronoun + verb + l.written + after)
              << l.language << ": " << text;
        }
      }
    }
  }
}

// Spanish "a" said before the spelled letter "a" is the preposition, and the name begins at the
// letter; "a" before any other letter or a word is still read as before.
TEST(SpokenAddressInASentence, SpanishABeforeTheSpelledAIsThePreposition) {
  expectFramed("es", {{"", ""}, {"escribe ", ""}, {"envíalo ", " hoy"}, {"por favor escribe ", ", gracias"}},
               {{"a a b c arroba correo punto com", "a abc@correo.com"},
                {"a a arroba correo punto com", "a a@correo.com"},
                {"a a uno dos arroba correo punto com", "a a12@correo.com"},
                {"a b c arroba correo punto com", "abc@correo.com"},
                {"a ana arroba correo punto com", "a ana@correo.com"}});
  // After a verb, "a" before digits is the preposition too; at the start or after "es", or
  // before letters, it still begins the name.
  expectFramed("es", {{"escribe ", ""}, {"envía ", " hoy"}, {"por favor manda ", ", gracias"}, {"envíale ", ""},
                      {"escríbeme ", " hoy"}, {"compra ", " hoy"}},
               {{"a uno dos arroba correo punto com", "a 12@correo.com"},
                {"a cinco arroba correo punto com", "a 5@correo.com"}});
  expectFramed("es", {{"", ""}, {"mi correo es ", ""}, {"vale, ", ""}},
               {{"a uno dos arroba correo punto com", "a12@correo.com"}});
}

// English "has" is a verb of its own: after it and a pronoun only a past form is the participle
// ("she has paid"), and any other word is its object, the address's name. A German relative
// pronoun before the subject opens a clause whose verb comes last, so the word after the subject
// is the object there too.
TEST(SpokenAddressInASentence, AfterHasOrInARelativeClauseAWordIsTheObject) {
  expectFramed("en", {{"she has ", ""}, {"he had ", " in his phone"}, {"they have ", " today"}},
               {{"john at gmail dot com", "john@gmail.com"},
                {"anna at web dot de", "anna@web.de"},
                {"paid one two three at amazon dot com", "paid 123@amazon.com"},
                {"emailed j smith at gmail dot com", "emailed jsmith@gmail.com"},
                {"written one two at gmail dot com", "written 12@gmail.com"}});
  expectFramed("de", {{"der Mann, dem sie ", " schrieb"}, {"die Frau, die er ", " kennt"}, {"das Kind dem wir ", " gaben"},
                      {"die Leute, welche wir ", " fragten"}},
               {{"anna at web punkt de", "anna@web.de"}, {"max at gmx punkt de", "max@gmx.de"}});
  for (const char* relative : {"der", "die", "das", "dem", "den", "denen", "deren", "dessen", "welcher", "welche", "welches", "welchem", "welchen"}) {
    const std::string text = std::string("die Leute, ") + relative + " sie anna at web punkt de nannten";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16),
              std::string("die Leute, ") + relative + " sie anna@web.de nannten") << text;
  }
  expectSentences({{"de", "er schrieb max at gmx punkt de", "er schrieb max@gmx.de"},
                   {"de", "er zahlte eins zwei at amazon punkt de", "er zahlte 12@amazon.de"}});
}

// Every irregular English past form is the participle after "has" and the verb before digits,
// and "-ed" makes one only after a stem with a vowel.
TEST(SpokenAddressInASentence, EveryEnglishPastFormIsAVerb) {
  for (const char* past : {"paid", "said", "sent", "spent", "lent", "bought", "brought", "thought", "caught", "taught", "sold",
                           "told", "made", "had", "got", "gotten", "put", "set", "let", "left", "kept", "felt", "found",
                           "built", "lost", "won", "done", "gone", "seen", "been", "met", "read", "led", "wrote", "written",
                           "gave", "given", "took", "taken", "came", "become", "began", "begun", "chose", "chosen", "spoke",
                           "spoken", "forgot", "forgotten", "drove", "driven", "ate", "eaten", "knew", "known", "showed",
                           "shown", "drew", "drawn", "grew", "grown", "threw", "thrown", "flew", "flown", "sang", "sung",
                           "ran", "sat", "stood", "understood", "heard", "held", "meant", "dealt", "shut", "cut", "hit",
                           "hurt", "quit", "rang", "rung", "broke", "broken", "stole", "stolen", "used", "emailed"}) {
    const std::string text = std::string("she has ") + past + " one two at gmail dot com";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string("she has ") + past + " 12@gmail.com") << text;
  }
  for (const char* name : {"fred", "ted", "ned"}) {
    const std::string text = std::string("she has ") + name + " one two at gmail dot com";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string("she has ") + name + "12@gmail.com") << text;
  }
}

// A function word (a preposition, a conjunction, a pronoun) names no domain: before "dot com" it
// and the dot are the sentence's words, in every frame, "visit during dot com" too; a plain word is
// still a domain.
TEST(SpokenMarksInASentence, AFunctionWordBeforeADotNamesNoDomain) {
  expectFramed("en", {{"", ""}, {"visit ", " today"}, {"he worked ", " times"}},
               {{"during dot com", "during dot com"}, {"about dot com", "about dot com"},
                {"without dot net", "without dot net"}, {"because dot org", "because dot org"},
                {"nothing dot com", "nothing dot com"}, {"amid dot com", "amid dot com"},
                {"despite dot com", "despite dot com"}, {"example dot com", "example.com"}});
  expectFramed("es", {{"", ""}, {"visita ", " hoy"}},
               {{"durante punto com", "durante punto com"}, {"para punto com", "para punto com"},
                {"entre punto net", "entre punto net"}, {"ejemplo punto com", "ejemplo.com"}});
  expectFramed("fr", {{"", ""}, {"visitez ", " aujourd'hui"}},
               {{"pendant point com", "pendant point com"}, {"avec point net", "avec point net"},
                {"exemple point com", "exemple.com"}});
  expectFramed("de", {{"", ""}, {"besuche ", " heute"}},
               {{"während punkt com", "während punkt com"}, {"für punkt net", "für punkt net"},
                {"beispiel punkt com", "beispiel.com"}});
}

// Every function word of each list before a spoken dot and a common ending leaves the dot and the
// ending words of the sentence; a plain word before them is a domain.
TEST(SpokenMarksInASentence, EveryFunctionWordNamesNoDomain) {
  const struct {
    const char* language;
    const char* dot;
    std::vector<const char*> words;
    const char* plain;
  } languages[] = {
      {"en", " dot com", {"about", "above", "across", "after", "against", "along", "among", "around", "before", "behind", "below", "beneath", "beside", "between", "beyond", "during", "except", "inside", "into", "near", "off", "onto", "outside", "over", "past", "since", "through", "throughout", "toward", "towards", "under", "until", "upon", "within", "without", "via", "per", "than", "nor", "yet", "because", "although", "though", "while", "whereas", "unless", "whether", "if", "when", "where", "who", "whom", "what", "mine", "yours", "hers", "ours", "theirs", "myself", "yourself", "himself", "herself", "itself", "ourselves", "themselves", "something", "anything", "nothing", "everything", "someone", "anyone", "everyone", "nobody", "amid", "amidst", "despite", "besides", "alongside", "unlike", "versus", "till", "whilst", "regarding", "concerning"}, "example"},
      {"es", " punto com", {"ante", "bajo", "con", "contra", "desde", "durante", "entre", "hacia", "hasta", "mediante", "para", "por", "según", "sin", "sobre", "tras", "pero", "sino", "aunque", "porque", "que", "cuando", "mientras", "donde", "yo", "tú", "él", "ella", "ellos", "ellas", "nosotros", "nosotras", "usted", "ustedes", "nos", "les", "algo", "nada", "alguien", "nadie"}, "ejemplo"},
      {"fr", " point com", {"après", "avant", "avec", "chez", "contre", "dans", "depuis", "derrière", "devant", "durant", "entre", "envers", "malgré", "par", "parmi", "pendant", "pour", "sans", "selon", "sous", "sur", "vers", "mais", "donc", "car", "que", "quand", "comme", "lorsque", "puisque", "je", "tu", "il", "elle", "nous", "vous", "ils", "elles", "lui", "eux", "moi", "toi", "rien", "quelque", "personne", "jusqu'à", "quelqu'un", "lorsqu'il", "puisqu'il"}, "exemple"},
      {"de", " punkt com", {"an", "auf", "aus", "bei", "bis", "durch", "für", "gegen", "hinter", "mit", "nach", "neben", "ohne", "seit", "über", "um", "unter", "von", "vor", "während", "wegen", "zwischen", "trotz", "und", "oder", "aber", "denn", "sondern", "weil", "dass", "ob", "wenn", "als", "obwohl", "ich", "du", "er", "sie", "es", "wir", "mich", "dich", "sich", "uns", "euch", "ihm", "ihn", "ihnen", "mir", "dir", "etwas", "nichts", "jemand", "niemand"}, "beispiel"},
  };
  for (const auto& l : languages) {
    // A word is still written as its own reading ("usted" is "Ud."): the dot's words are checked.
    for (const char* word : l.words) {
      EXPECT_TRUE(is_function_word(l.language, word)) << l.language << ": " << word;
      const std::string text = std::string(word) + l.dot;
      const std::string written = normalize_sentence_with_max_span_lang(text, l.language, 16);
      const std::string dot = l.dot;
      EXPECT_TRUE(written.size() > dot.size() && written.compare(written.size() - dot.size(), dot.size(), dot) == 0)
          << l.language << ": " << text << " -> " << written;
    }
    const std::string text = std::string(l.plain) + l.dot;
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16), std::string(l.plain) + ".com") << l.language;
  }
}

// An English word of three letters or more before an adjective's ending ("-ous", "-ful", "-less",
// "-able", "-ible", "-ive", "-ish") is an adjective between a determiner and the mark, which is
// then a noun; a noun of those endings, a shorter word ("table", "olive", "fish"), and a noun in
// "-y", "-al" or "-ic", endings that make nouns as often as adjectives, leave the mark dictated.
TEST(SpokenMarksInASentence, AnEnglishAdjectiveIsKnownByItsEnding) {
  for (const char* determiner : {"the ", "a "}) {
    for (const char* adjective : {"famous ", "careful ", "endless ", "readable ", "visible ", "active ", "reddish "}) {
      for (const char* mark : {"dot", "comma"}) {
        for (const char* after : {"", " on the map"}) {
          const std::string text = std::string(determiner) + adjective + mark + after;
          EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), text) << text;
        }
      }
    }
    for (const char* noun : {"vegetable", "variable", "timetable", "constable", "syllable", "turntable", "crucible", "handful", "mouthful", "spoonful", "cupful", "armful", "bucketful", "archive", "motive", "native", "executive", "detective", "objective", "representative", "incentive", "initiative", "alternative", "relative", "perspective", "narrative", "directive", "adhesive", "explosive", "locomotive", "captive", "fugitive", "operative", "derivative", "preservative", "additive", "adjective", "infinitive", "radish", "polish", "finish", "relish", "parish", "rubbish", "unless", "nonetheless", "nevertheless",
                             "table", "olive", "fish", "city", "hospital", "music"}) {
      const std::string text = std::string(determiner) + noun + " dot";
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string(determiner) + noun + " .") << text;
    }
  }
}

// The common English adjectives in "-y", "-al" and "-ic" are known one by one: each makes the mark
// after it a noun, and the nouns of those endings leave it dictated.
TEST(SpokenMarksInASentence, EveryListedEnglishAdjectiveOfANounEndingMakesANoun) {
  for (const char* adjective : {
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
           "metallic", "poetic",    "realistic", "romantic", "scenic",   "strategic", "symbolic", "toxic"}) {
    for (const char* after : {"", " on the map"}) {
      const std::string text = std::string("the ") + adjective + " dot" + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), text) << text;
    }
  }
  for (const char* noun : {"city", "party", "body", "story", "hospital", "animal", "signal", "journal", "manual", "music",
                           "topic", "clinic", "traffic", "republic"}) {
    const std::string text = std::string("the ") + noun + " dot";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string("the ") + noun + " .") << text;
  }
  expectSentences({{"en", "the car is shiny dot", "the car is shiny ."}});
}

// Said with one "punto" or "point", a domain ending in a country code is an address, as one ending
// in "com" is, in every frame; a code that is also a word of the language ("es", "vu") is one
// where the sentence ends or a mark follows, as the object of a verb that takes an address
// ("visita", "entra en", "visitez") and before the words that close a request ("por favor",
// "merci"), and before other words it is the sentence's word after a dictated mark.
TEST(SpokenAddressInASentence, ACountryCodeEndsADomainOfOneSeparator) {
  expectFramed("es", {{"visita ", " hoy"}, {"", ""}, {"la página es ", "."}, {"mira ", ", gracias"}},
               {{"ejemplo punto mx", "ejemplo.mx"}, {"tienda punto ar", "tienda.ar"}, {"ejemplo punto fr", "ejemplo.fr"}});
  expectFramed("fr", {{"visitez ", " aujourd'hui"}, {"", ""}, {"le site est ", "."}, {"voir ", ", merci"}},
               {{"exemple point fr", "exemple.fr"}, {"exemple point be", "exemple.be"}, {"boutique point ch", "boutique.ch"}});
  expectFramed("es", {{"visita ", ""}, {"", ""}, {"la página es ", "."}, {"mira ", ", gracias"}},
               {{"ejemplo punto es", "ejemplo.es"}, {"ejemplo punto no", "ejemplo.no"}, {"ejemplo punto de", "ejemplo.de"}});
  expectFramed("fr", {{"visitez ", ""}, {"", ""}, {"le site est ", "."}},
               {{"exemple point vu", "exemple.vu"}, {"exemple point eu", "exemple.eu"}});
  for (const auto& [language, domain, after, codes] :
       {std::tuple<const char*, const char*, const char*, std::vector<const char*>>{
            "es", "visita ejemplo punto ", " hoy", {"al", "de", "do", "es", "la", "me", "ni", "no", "re", "se", "si", "su", "va", "ve"}},
        {"fr", "visitez exemple point ", " aujourd'hui", {"ai", "as", "au", "ci", "de", "do", "es", "et", "eu", "il", "la", "lu", "ma", "me", "ne", "ni", "nu", "re", "sa", "se", "si", "su", "va", "vu"}}}) {
    for (const char* code : codes) {
      const std::string text = std::string(domain) + code;
      const std::string host = std::string(language) == "es" ? "visita ejemplo" : "visitez exemple";
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language, 16), host + "." + code) << text;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text + after, language, 16), host + "." + code + after) << text;
      const std::string unbound = text.substr(text.find(' ') + 1) + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(unbound, language, 16),
                host.substr(host.find(' ') + 1) + " . " + code + after) << unbound;
    }
  }
  expectFramed("es", {{"", " hoy"}, {"llegó tarde ", " la tercera vez"}, {"escribe a ", " luis"}},
               {{"ejemplo punto es", "ejemplo . es"}, {"ejemplo punto no", "ejemplo . no"}});
  expectFramed("es", {{"", " hoy"}, {"llegó tarde ", " la tercera vez"}}, {{"punto es", ". es"}});
  expectFramed("es", {{"visita ", " hoy"}, {"entra en ", " para comprar"}, {"abre ", " ahora"}, {"", " por favor"},
                      {"escribe ", " en la barra de direcciones"}, {"", " gracias"}},
               {{"marca punto es", "marca.es"}, {"ejemplo punto no", "ejemplo.no"}, {"renfe punto es", "renfe.es"}});
  expectFramed("fr", {{"", " aujourd'hui"}, {"il a ", " hier"}},
               {{"exemple point vu", "exemple . vu"}, {"exemple point eu", "exemple . eu"}});
  expectFramed("fr", {{"visitez ", " aujourd'hui"}, {"", " merci"}}, {{"exemple point vu", "exemple.vu"}});
}

// A verb said to someone at the start of a clause, chiefly a verb or a noun as much, is the verb
// and its "at" the sentence's; a role's mailbox or a name there is the e-mail address's name.
TEST(SpokenAddressInASentence, AVerbSaidToSomeoneBeforeAtIsNoName) {
  const Frame frames[] = {{"", ""}, {"please ", ""}, {"ok, ", " today"}, {"", " thanks"}, {"so ", " now"}};
  for (const auto& frame : frames) {
    for (const std::string verb : {"look", "apply", "shop", "stare", "register", "glance", "work", "meet", "eat", "pay", "visit",
                                   "download", "write", "book", "order", "vote", "sign", "donate", "check"}) {
      const std::string text = frame.before + verb + " at cnn dot com" + frame.after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), frame.before + verb + " at cnn.com" + frame.after) << text;
    }
    for (const std::string name : {"support", "help", "contact", "sales", "info", "john", "mail", "email", "abuse", "press",
                                   "service", "team", "admin", "mark", "bill"}) {
      const std::string text = frame.before + name + " at example dot com" + frame.after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), frame.before + name + "@example.com" + frame.after) << text;
    }
  }
  expectSentences({{"en", "register at my dash event dot org", "register at my-event.org"},
                   {"en", "paste support at acme dot io into the browser", "paste support@acme.io into the browser"},
                   {"en", "i work at acme dot io.", "i work at acme.io."},
                   {"en", "you can shop at etsy dot com", "you can shop at etsy.com"},
                   {"en", "book at hotels dot com today", "book at hotels.com today"},
                   {"en", "order at dominos dot com", "order at dominos.com"},
                   {"en", "vote at vote dot org", "vote at vote.org"},
                   {"en", "sign at docusign dot com", "sign at docusign.com"},
                   {"en", "write to book at example dot com", "write to book@example.com"},
                   {"en", "john at gmail dot com", "john@gmail.com"},
                   {"en", "sales at acme dot com", "sales@acme.com"}});
}

// A known ending spelled letter by letter ends the address: a word said after its letters is the
// sentence's, in every language that spells an address and in every frame.
TEST(SpokenAddressInASentence, AWordAfterAnEndingSpelledLetterByLetterIsTheSentences) {
  expectFramed("en", {{"visit ", " today"}, {"go to ", " please"}, {"", " now"}},
               {{"w w w dot b b c dot co dot u k", "www.bbc.co.uk"}, {"example dot c o m", "example.com"},
                {"w w w dot example dot o r g", "www.example.org"}, {"j at example dot c o m", "j@example.com"}});
  expectFramed("de", {{"besuche ", " heute"}, {"", " bitte"}}, {{"w w w punkt beispiel punkt d e", "www.beispiel.de"}});
  expectFramed("es", {{"visita ", " hoy"}, {"", " ahora"}}, {{"w w w punto ejemplo punto c o m", "www.ejemplo.com"}});
  // Letters and a word before another label are one label.
  expectFramed("en", {{"visit ", " today"}}, {{"w w w dot a b c news dot com", "www.abcnews.com"}});
}

// Before more words a code that is a word ends the host where the next word cannot follow it as
// the sentence's word: the code again, a joining word, a preposition after a code that is a
// preposition or a pronoun, a word said around the clause after an English preposition, and a
// word that is no verb after an English pronoun. A word that can follow it (an article, a
// preposition after a verb, a verb after a pronoun) keeps the code the sentence's.
TEST(SpokenAddressInASentence, ACodeThatIsAWordEndsTheHostWhereTheNextWordCannotFollowIt) {
  expectFramed("es", {{"mi web es ", " es la mejor"}, {"mi web es ", " y la tuya"}, {"", " o la tuya"}, {"vive en ", " y más"}},
               {{"ana punto es", "ana.es"}});
  expectFramed("es", {{"mi web es ", " no es la mejor"}, {"", " o la tuya"}, {"vive en ", " y más"}},
               {{"marca punto no", "marca.no"}});
  expectFramed("es", {{"vete a ", " para eso"}, {"mira ", " con ofertas"}, {"", " y la tuya"}},
               {{"amazon punto de", "amazon.de"}, {"tienda punto al", "tienda.al"}, {"tienda punto me", "tienda.me"}});
  expectFramed("fr", {{"va sur ", " pour ça"}, {"", " et le reste"}, {"regarde ", " avec lui"}},
               {{"amazon point de", "amazon.de"}, {"boutique point au", "boutique.au"}, {"boutique point il", "boutique.il"}});
  expectFramed("fr", {{"", " et le reste"}, {"regarde ", " ou rien"}}, {{"exemple point es", "exemple.es"}});
  expectFramed("en",
               {{"go to ", ""}, {"try ", " for india"}, {"the meeting is at ", ""}, {"", " or not"}, {"join ", " now"},
                {"my site is ", "."}, {"type ", " in the address bar"}},
               {{"example dot in", "example.in"}, {"shop dot at", "shop.at"}, {"zoom dot us", "zoom.us"},
                {"example dot it", "example.it"}, {"example dot me", "example.me"}, {"shop dot to", "shop.to"},
                {"shop dot by", "shop.by"}});
  expectFramed("en", {{"check ", " tomorrow"}, {"log into ", " for a week"}, {"", " with them"}},
               {{"example dot it", "example.it"}, {"example dot me", "example.me"}, {"zoom dot us", "zoom.us"}});
  expectSentences({
      {"en", "example dot in and example dot it", "example.in and example.it"},
      {"en", "example dot in or example dot it", "example.in or example.it"},
      {"es", "ana punto es y luis punto es", "ana.es y luis.es"},
      {"es", "ana punto es o luis punto es", "ana.es o luis.es"},
      {"fr", "luc point de ou marc point de", "luc.de ou marc.de"},
      // A dictated stop after the address is the sentence's, written apart as every dictated mark.
      {"en", "my email is bob at gmail dot com dot", "my email is bob@gmail.com ."},
      // The next word can follow the code: it stays the sentence's.
      {"es", "llegó tarde punto es la tercera vez", "llegó tarde . es la tercera vez"},
      {"es", "llegó tarde punto es para mañana", "llegó tarde . es para mañana"},
      {"es", "eso es todo punto me voy", "eso es todo . me voy"},
      {"es", "estaba a punto de salir", "estaba a punto de salir"},
      {"es", "el punto de venta", "el punto de venta"},
      {"fr", "le point de vente", "le point de vente"},
      {"fr", "c'est fini point de toute façon", "c'est fini . de toute façon"},
      {"en", "the cat sat on the mat dot it was nice", "the cat sat on the mat dot it was nice"},
      {"en", "i saw example dot it moved", "i saw example dot it moved"},
      {"en", "i saw example dot it was", "i saw example dot it was"},
      {"en", "i saw example dot it can", "i saw example dot it can"},
      {"en", "i saw example dot it has", "i saw example dot it has"},
      {"en", "i saw example dot it runs", "i saw example dot it runs"},
      {"en", "check example dot is down", "check example dot is down"},
      {"en", "tap example dot in the morning", "tap example dot in the morning"},
      {"en", "look at this dot it moved", "look at this dot it moved"},
      // A name after a determiner is the sentence's noun, at the end too.
      {"en", "he drew a big dot in", "he drew a big dot in"},
      {"en", "he drew a big dot in for us", "he drew a big dot in for us"},
      {"en", "i'm gonna dot it", "i'm gonna dot it"},
  });
}

// The typographic apostrophe inside a word counts as "'": "j’ai" is a pronoun and its auxiliary,
// and the French phrases with an elision and the English "o’clock" read alike either way; the
// apostrophe the user typed is kept.
TEST(SpokenAddressInASentence, ATypographicApostropheCountsAsTheStraightOne) {
  for (const char* apostrophe : {"'", "\u2019"}) {
    const auto with = [&](std::string text) {
      for (auto at = text.find('#'); at != std::string::npos; at = text.find('#')) text.replace(at, 1, apostrophe);
      return text;
    };
    expectFramed("fr", {{with("j#ai ").c_str(), ""}, {with("j#avais ").c_str(), " hier"}},
                 {{"payé arobase paypal point com", "payé @ paypal.com"},
                  {"écrit un deux arobase free point com", "écrit 12@free.com"}});
    for (const auto& [language, text, written] :
         {std::tuple<const char*, const char*, const char*>{"fr", "c#est jean arobase exemple point fr", "c#est jean@exemple.fr"},
          {"fr", "quoi point d#interrogation", "quoi ?"},
          {"fr", "il vient à trois heures de l#après-midi", "il vient à 15 h"},
          {"en", "see you at five o#clock", "see you at 05:00"},
          // No address begins inside a word, at its apostrophe or after it, and a word with one
          // is still one word before a spelled run or digits.
          {"fr", "jusqu#à un deux arobase free point fr", "jusqu#à 12@free.fr"},
          {"en", "the cat#s a b at gmail dot com", "the cat#s ab@gmail.com"},
          {"en", "o#brien one two at gmail dot com", "o#brien12@gmail.com"}}) {
      EXPECT_EQ(normalize_sentence_with_max_span_lang(with(text), language, 16), with(written)) << with(text);
    }
  }
}

// A spoken point between two numbers written in digits, which no reading takes, is theirs and
// stays a word, whichever digits they end and begin with.
TEST(SpokenMarksInASentence, APointBetweenTwoWrittenNumbersStaysAWord) {
  for (const auto& [language, point] : {std::pair<const char*, const char*>{"en", " dot "}, {"de", " punkt "},
                                        {"es", " punto "}, {"fr", " point "}}) {
    for (const auto& [before, after] : {std::pair<const char*, const char*>{"0", "9"}, {"9", "0"}, {"10", "99"}}) {
      const std::string text = std::string(before) + point + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language, 16), text) << language << ": " << text;
    }
  }
}

// A preposition that makes an adverb of the noun takes its "punto" or "point" out of the marks:
// Spanish "en punto" (on the dot, after an hour or with none), "a punto" (about to, or done),
// French "à point", in every frame; the same word after any other word, or the other language's
// preposition, is still the spoken full stop.
TEST(SpokenMarksInASentence, APrepositionBeforeThePointMakesAnAdverb) {
  expectFramed("es", {{"llegamos ", ""}, {"llegó ", " y se fue"}, {"salimos ", " hoy"}},
               {{"en punto", "en punto"}, {"a las dos en punto", "a las 2:00"}, {"tarde punto", "tarde ."}});
  expectFramed("es", {{"estoy ", " de salir"}, {"estaba ", " de llamarte"}, {"la carne está ", ""}, {"", " y listo"}},
               {{"a punto", "a punto"}, {"casi a punto", "casi a punto"}, {"ya punto", "ya ."}});
  expectFramed("fr", {{"la viande est ", ""}, {"il est arrivé ", " nommé"}, {"", " et voilà"}},
               {{"à point", "à point"}, {"a point", "a ."}, {"bien point", "bien ."}});
  expectSentences({{"es", "vamos à punto", "vamos à ."}, {"fr", "c'est fini point", "c'est fini ."}});
}

// Counts joined before one currency each take it, in the language's own place for the sign;
// a unit after joined counts is written once. Each joiner of each language, a list with commas
// and "between", in a frame of words around it; a word before the joiner that is no count, or a
// count with a currency of its own, leaves the counts before it alone.
TEST(JoinedCountsInASentence, EachCountBeforeOneCurrencyTakesIt) {
  const struct {
    const char* language;
    const char* before;
    const char* after;
    std::vector<std::pair<const char*, const char*>> forms;
  } languages[] = {
      {"en", "it costs ", " today", {{"five or ten dollars", "$5 or $10"}, {"five and ten dollars", "$5 and $10"},
                                      {"ten to fifteen dollars", "$10 to $15"}, {"between five and ten dollars", "between $5 and $10"},
                                      {"one, two or three dollars", "$1, $2 or $3"}, {"one or two million dollars", "$1 million or $2 million"},
                                      {"two hundred and five dollars", "$205"}, {"many or ten dollars", "many or $10"},
                                      {"five or ten hours", "5 or 10 h"},
                                      // The words after the last count's number: its minor unit, its scale
                                      // for a smaller count without one, the singular for a count of one.
                                      {"fifty or sixty cents", "$0.50 or $0.60"}, {"five or six cents", "$0.05 or $0.06"},
                                      {"five or ten thousand dollars", "$5000 or $10000"},
                                      {"nine or ten thousand dollars", "$9000 or $10000"},
                                      {"ten or ten thousand dollars", "$10 or $10000"},
                                      {"between five and two thousand dollars", "between $5 and $2000"},
                                      {"three to four hundred dollars", "$300 to $400"},
                                      {"two or three hundred thousand dollars", "$200000 or $300000"},
                                      {"five or twenty five thousand dollars", "$5000 or $25000"},
                                      {"five, ten or twenty thousand dollars", "$5000, $10000 or $20000"},
                                      {"one or two hundred and fifty dollars", "$1 or $250"},
                                      // A count only the amount reads, with the scale first.
                                      {"two point five or three dollars", "$2.5 or $3"},
                                      {"one point five or two million dollars", "$1.5 million or $2 million"}}},
      {"de", "es kostet ", " heute", {{"fünf oder zehn euro", "€5 oder €10"}, {"fünf und zehn euro", "€5 und €10"},
                                       {"ein bis zwei dollar", "$1 bis $2"}, {"zwischen fünf und zehn euro", "zwischen €5 und €10"},
                                       {"eins, zwei oder drei euro", "€1, €2 oder €3"}, {"viele oder zwei euro", "viele oder €2"},
                                       {"ein bis zwei stunden", "1 bis 2 h"},
                                       {"fünfzig oder sechzig cent", "€0,50 oder €0,60"},
                                       {"zwischen zehn und zwanzig tausend euro", "zwischen €10000 und €20000"},
                                       {"zwischen einer und zwei millionen euro", "zwischen €1 million und €2 millionen"},
                                       {"zwei komma fünf oder drei euro", "€2,5 oder €3"}}},
      {"es", "cuesta ", " hoy", {{"cinco o diez dólares", "$5 o $10"}, {"cinco y diez euros", "€5 y €10"},
                                  {"cinco a diez euros", "€5 a €10"}, {"siete u ocho euros", "€7 u €8"},
                                  {"entre cinco y diez dólares", "entre $5 y $10"}, {"uno o dos kilómetros", "1 o 2 km"},
                                  {"cincuenta o sesenta céntimos", "€0,50 o €0,60"},
                                  {"entre diez y veinte mil euros", "entre €10000 y €20000"},
                                  {"entre uno y dos millones de euros", "entre €1 millón y €2 millones"},
                                  {"entre dos y tres millones de euros", "entre €2 millones y €3 millones"}}},
      {"fr", "ça coûte ", " aujourd'hui", {{"cinq ou dix euros", "5 \u20AC ou 10 \u20AC"}, {"cinq et dix euros", "5 \u20AC et 10 \u20AC"},
                                            {"cinq à dix dollars", "5 $ à 10 $"}, {"entre cinq et dix euros", "entre 5 \u20AC et 10 \u20AC"},
                                            {"deux ou vingt et un euros", "2 \u20AC ou 21 \u20AC"},
                                            {"beaucoup ou deux euros", "beaucoup ou 2 \u20AC"}, {"une à deux heures", "1 à 2 h"},
                                            {"cinquante ou soixante centimes", "0,50 \u20AC ou 0,60 \u20AC"},
                                            {"entre dix et vingt mille euros", "entre 10 000 \u20AC et 20 000 \u20AC"},
                                            {"entre un et deux millions d'euros", "entre 1 million d'euros et 2 millions d'euros"}}},
  };
  for (const auto& language : languages) {
    for (const auto& [spoken, written] : language.forms) {
      for (const bool framed : {false, true}) {
        const std::string before = framed ? language.before : "", after = framed ? language.after : "";
        EXPECT_EQ(normalize_sentence_with_max_span_lang(before + spoken + after, language.language, 16), before + written + after)
            << language.language << ": " << before + spoken + after;
      }
    }
  }
}

// Words of the sentence next to a number stay words, and a number is read as what the words
// around it make it.
TEST(DictatedSentence, KeepsTheWordsAroundTheNumbers) {
  expectSentences({
      // The hour and minutes before a street name are a house number.
      {"en", "the shop is at one twenty three main street", "the shop is at 123 main street"},
      {"en", "i live at four fifty six oak avenue now", "i live at 456 oak avenue now"},
      {"en", "we live at one oh five elm grove drive", "we live at 105 elm grove drive"},
      {"en", "meet me at one twenty three", "meet me at 01:23"},
      {"en", "meet me at four fifty near the main street", "meet me at 04:50 near the main street"},
      {"en", "meet me at four fifty on main street", "meet me at 04:50 on main street"},
      {"en", "go to four fifty old north side street", "go to 450 old north side street"},
      {"en", "go to four fifty old north river side street", "go to 04:50 old north river side street"},
      // "y" at either end of a number is the sentence's "and".
      {"es", "la tienda abre a las nueve y cierra a las seis", "la tienda abre a las nueve y cierra a las seis"},
      {"es", "compré treinta y vendí veinte", "compré 30 y vendí 20"},
      {"es", "tengo treinta y un años", "tengo 31 años"},
      // Nor is a number made of two numbers of the sentence, or of the article "un".
      {"es", "tengo dos hijos de cuatro y siete años", "tengo dos hijos de cuatro y siete años"},
      {"es", "los precios subieron un tres coma dos por ciento", "los precios subieron un 3,2 %"},
      {"es", "escribe para un reembolso de veinte euros", "escribe para un reembolso de €20"},
      // "elle a" is "she has", not two spelled letters.
      {"fr", "elle a fini deuxième sur douze coureurs", "elle a fini 2ᵉ sur 12 coureurs"},
      {"fr", "il dit que elle a raison", "il dit que elle a raison"},
      {"fr", "le train part à sept heures et quart", "le train part à 7 h 15"},
      {"fr", "j'ai deux enfants de quatre et sept ans", "j'ai deux enfants de quatre et sept ans"},
      {"fr", "il a trente et un ans", "il a 31 ans"},
      {"de", "ich wohne im einundzwanzigsten stock", "ich wohne im 21. stock"},
      {"de", "zum zehnten mal und am zweiten tag", "zum 10. mal und am zweiten tag"},
      {"de", "am zwanzigsten märz und am fünften", "am 20. Mär. und am 5."},
      {"de", "zwei kinder im alter von vier und sieben jahren", "zwei kinder im alter von vier und sieben jahren"},
      {"de", "ich bin vier und zwanzig jahre alt", "ich bin 24 jahre alt"},
  });
}

// A listed term or abbreviation is written for the words that say it, and the numbers around it
// are read as they would be without it: every term of each language (a title with a name after
// it) in every frame, at the start, in the middle and at the end; a word that only holds a term
// stays as said.
TEST(DictatedSentence, ATermOfTheWhitelistTakesOnlyItsOwnWords) {
  struct Framed {
    const char* before;
    const char* beforeWritten;
    const char* after;
    const char* afterWritten;
  };
  const std::map<std::string, std::vector<Framed>> frames = {
      {"en", {{"", "", " paid twenty dollars", " paid $20"},
              {"at three p m ", "at 03:00 p.m. ", " left", " left"},
              {"we met ", "we met ", " on may fifth at noon", " on may 5 at noon"}}},
      {"de", {{"", "", " kommt um drei uhr", " kommt um 3 Uhr"},
              {"um drei uhr kam ", "um 3 Uhr kam ", "", ""},
              {"ich habe zweiundzwanzig katzen ", "ich habe 22 katzen ", " und vierzig hunde", " und 40 hunde"}}},
      {"es", {{"", "", " tiene veinte años", " tiene 20 años"},
              {"a las tres y media llegó ", "a las 3:30 llegó ", "", ""},
              {"compré treinta libros ", "compré 30 libros ", " y cuarenta discos", " y 40 discos"}}},
  };
  const std::tuple<const char*, const char*, const char*> terms[] = {
      {"en", "l g a eleven fifty", "LGA 1150"}, {"en", "p c i e x eight", "PCIe x8"},
      {"en", "s and p five hundred", "S&P 500"}, {"en", "seven eleven", "7-eleven"},
      {"en", "cat five e", "CAT5e"},             {"en", "c u d n n", "cuDNN"},
      {"en", "r t x", "RTX"},                    {"en", "for example", "e.g."},
      {"en", "doctor smith", "dr. smith"},                   {"en", "misses smith", "mrs. smith"},
      {"en", "mister smith", "mr. smith"},                   {"en", "saint louis", "st. louis"},
      {"en", "doctorate", "doctorate"},          {"en", "saintly", "saintly"},
      {"de", "zum beispiel", "z.B."},            {"de", "das heißt", "d.h."},
      {"de", "das heisst", "d.h."},              {"de", "und so weiter", "usw."},
      {"de", "beziehungsweise", "bzw."},         {"de", "doktor müller", "Dr. müller"},
      {"de", "professor müller", "Prof. müller"},              {"de", "mister müller", "Mr. müller"},
      {"de", "miss müller", "Ms. müller"},                     {"de", "misses müller", "Mrs. müller"},
      {"de", "nummer zwölf", "Nr. 12"},                   {"es", "estados unidos", "EE. UU."},
      {"es", "por ejemplo", "p.ej."},            {"es", "etcétera", "etc."},
      {"es", "doctora garcía", "Dra. garcía"},                 {"es", "doctor garcía", "Dr. garcía"},
      {"es", "señorita garcía", "Srta. garcía"},               {"es", "señora garcía", "Sra. garcía"},
      {"es", "señor garcía", "Sr. garcía"},                    {"es", "ustedes", "Uds."},
      {"es", "usted", "Ud."},
  };
  for (const auto& [language, spoken, written] : terms) {
    for (const auto& frame : frames.at(language)) {
      const std::string text = std::string(frame.before) + spoken + frame.after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language, 16),
                std::string(frame.beforeWritten) + written + frame.afterWritten)
          << language << ": " << text;
    }
  }
  // The one-expression entry still writes a term inside a longer span.
  EXPECT_EQ(normalize_with_lang("doktor meier", "de"), "Dr. meier");
  EXPECT_EQ(normalize_with_lang("el doctor garcía", "es"), "el Dr. garcía");
  EXPECT_EQ(normalize_with_lang("doctor smith", "en"), "dr. smith");
}

// Each written form in each frame (the words before and after it) through the English sentence.
template <typename Frames, typename Forms>
void expectInFrames(const Frames& frames, const Forms& forms) {
  for (const auto& [before, after] : frames) {
    for (const auto& [form, written] : forms) {
      const std::string text = std::string(before) + form + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string(before) + written + after) << text;
    }
  }
}

// A title is written short only before a name: alone at the end or before a mark, before a verb,
// in Spanish and French before a function word, a preposition or an auxiliary, and in English and
// German after an article or a subject pronoun it is the word as said; a Spanish or French title
// keeps its article before the name.
TEST(DictatedSentence, ATitleIsWrittenShortOnlyBeforeAName) {
  struct Framed {
    const char* before;
    const char* after;
    bool named;
  };
  const std::map<std::string, std::vector<Framed>> frames = {
      {"en", {{"", " smith paid", true}, {"i met ", " jones today", true}, {"he is a ", "", false},
              {"the ", " said no", false}, {"call the ", ", now", false}, {"she ", " her mom", false},
              {"ask a ", " at three p m", false}, {"", " paid", false}, {"", " is here", false}}},
      {"de", {{"", " müller kommt", true}, {"heute kommt ", " meier", true}, {"der ", " kommt", false},
              {"er ist ", "", false}, {"ein ", " kam", false}, {"er sah ", ", dann ging er", false}}},
      {"es", {{"el ", " garcía llegó", true}, {"", " lópez tiene veinte años", true}, {"el ", " llegó", false},
              {"gracias, ", "", false}, {"", ", gracias", false}, {"el ", " dijo que no", false},
              {"la ", " de la limpieza", false}, {"", " ha llegado", false}, {"el ", " que vino", false}}},
      {"fr", {{"le ", " martin est parti", true}, {"bonjour ", " dupont", true}, {"le ", " est parti", false},
              {"merci ", "", false}, {"le ", " a dit non", false}, {"", ", venez", false},
              {"la ", " de la maison", false}, {"oui ", "", false}}},
  };
  const std::tuple<const char*, const char*, const char*> titles[] = {
      {"en", "doctor", "dr."},       {"en", "mister", "mr."},     {"en", "misses", "mrs."},   {"en", "saint", "st."},
      {"de", "doktor", "Dr."},       {"de", "professor", "Prof."}, {"de", "mister", "Mr."},   {"de", "miss", "Ms."},
      {"de", "misses", "Mrs."},      {"de", "nummer", "Nr."},      {"es", "doctora", "Dra."}, {"es", "doctor", "Dr."},
      {"es", "señorita", "Srta."},   {"es", "señora", "Sra."},     {"es", "señor", "Sr."},
      {"fr", "docteur", "D\u02B3"},  {"fr", "monsieur", "M."},     {"fr", "madame", "M\u1D50\u1D49"},
      {"fr", "mademoiselle", "M\u02E1\u02E1\u1D49"},
  };
  const std::map<std::string, std::string> numbers = {{"lópez tiene veinte años", "lópez tiene 20 años"},
                                                      {"at three p m", "at 03:00 p.m."}};
  for (const auto& [language, spoken, written] : titles) {
    for (const auto& frame : frames.at(language)) {
      std::string after = frame.after;
      for (const auto& [said, digits] : numbers) {
        if (const auto at = after.find(said); at != std::string::npos) after.replace(at, said.size(), digits);
      }
      const std::string text = std::string(frame.before) + spoken + frame.after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language, 16),
                std::string(frame.before) + (frame.named ? written : spoken) + after)
          << language << ": " << text;
    }
  }
}

// A whole number and a half or a quarter before a scale word is one decimal, with or without a
// currency or a noun after it, in any frame; without a scale word, unit or currency it is the
// mixed number.
TEST(EnglishSentence, AWholeNumberAndAShareBeforeAScaleIsADecimal) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"it cost about ", " last year"}, {"nearly ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"one and a half million", "1.5 million"},         {"two and a quarter billion", "2.25 billion"},
      {"three and three quarters thousand", "3.75 thousand"}, {"twenty and a half trillion", "20.5 trillion"},
      {"one and a half million dollars", "$1.5 million"}, {"four and a half million euros", "4.5 million euros"},
      {"twenty and a half million people", "20.5 million people"},
      {"one point five million", "1.5 million"},         {"two and a half", "2 1/2"},
      {"five and a half hours", "5.5 h"},
  };
  expectInFrames(frames, forms);
}

// A whole number and a share of one before a unit or a currency is one amount: a half, a quarter
// or three quarters its decimal (in cents before dollars), a third the mixed number; with nothing
// after it the mixed number.
TEST(EnglishSentence, AWholeNumberAndAShareBeforeAUnitOrCurrencyIsOneAmount) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"it costs ", " now"}, {"about ", "."}};
  struct Share {
    const char* said;
    const char* decimal;
    const char* cents;
  };
  const Share shares[] = {{"one and a half", "1.5", "1.50"}, {"two and a quarter", "2.25", "2.25"},
                          {"three and three quarters", "3.75", "3.75"}, {"one and one half", "1.5", "1.50"},
                          {"twelve and a half", "12.5", "12.50"}};
  const std::pair<const char*, const char*> units[] = {{" hours", " h"}, {" kilograms", " kg"}, {" miles", " mi"},
                                                       {" percent", " %"}, {" euros", " euros"}, {" years", " years"}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const auto& share : shares) {
    forms.emplace_back(std::string(share.said) + " dollars", std::string("$") + share.cents);
    for (const auto& [unit, written] : units) forms.emplace_back(std::string(share.said) + unit, std::string(share.decimal) + written);
  }
  forms.insert(forms.end(), {{"two and a third miles", "2 1/3 mi"}, {"one and a third kilograms", "1 1/3 kg"},
                             {"two and a third years", "2 1/3 years"}, {"two and a half", "2 1/2"},
                             {"three and a quarter", "3 1/4"}, {"one point five dollars", "$1.5"},
                             {"half a dollar", "half a dollar"}, {"two and a half million dollars", "$2.5 million"}});
  expectInFrames(frames, forms);
}

// Counts joined by "or", "to", "and" or a hyphen (and a list of them after commas) before one
// count's scale words share them where each is smaller than the number before those words; the
// scale a count keeps as a word stays after the last. A count that is larger, has its own scale,
// or is parted by a comma alone is a number of its own.
TEST(EnglishSentence, CountsJoinedBeforeOneScaleShareIt) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"about ", " came"}, {"we counted ", "."}};
  struct Scale {
    const char* said;
    const char* first;
    const char* last;
    const char* tail;
  };
  const Scale scales[] = {{"hundred", "500", "600", ""},
                          {"thousand", "5", "6", " thousand"},
                          {"million", "5", "6", " million"},
                          {"billion", "5", "6", " billion"},
                          {"hundred thousand", "500", "600", " thousand"}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const std::string joiner : {" or ", " to ", " and ", "-"}) {
    for (const auto& scale : scales) {
      const std::string said = "five" + joiner + "six " + scale.said;
      const std::string written = scale.first + joiner + scale.last + scale.tail;
      forms.emplace_back(said, written);
      forms.emplace_back(said + " people", written + " people");
    }
    forms.emplace_back("five" + joiner + "six hundred kilometers", "500" + joiner + "600 km");
  }
  forms.insert(forms.end(), {{"one or two hundred", "100 or 200"},
                             {"five, six or seven hundred people", "500, 600 or 700 people"},
                             {"between five and six hundred people", "between 500 and 600 people"},
                             {"twenty five or thirty hundred", "2500 or 3000"},
                             {"fifteen or two hundred", "15 or 200"},
                             {"one, two hundred", "1, 200"},
                             {"two or three", "2 or 3"},
                             {"twenty-five hundred", "2500"},
                             {"one or two hundred and fifty", "1 or 250"},
                             {"one hundred or two thousand", "100 or 2000"},
                             {"five or ten thousand dollars", "$5000 or $10000"}});
  expectInFrames(frames, forms);
}

// A word for nought is 0 as one side of a count or score said with "to" whose other side is a
// number, in any frame; two such words, or "to" with no number on one side, stay words, and so
// does everything where small numbers are kept as words.
TEST(EnglishSentence, NoughtBesideANumberAcrossToIsZero) {
  const std::pair<const char*, const char*> frames[] = {
      {"we won ", ""}, {"they lost ", " again"}, {"we drew ", "."}, {"it passed by ", " votes"},
      {"the score was ", ","}, {"it ended ", " at home"}, {"", ""}};
  const std::pair<const char*, const char*> forms[] = {
      {"two to zero", "2 to 0"},        {"two to oh", "2 to 0"},         {"three to nil", "3 to 0"},
      {"four to nothing", "4 to 0"},    {"twenty one to nothing", "21 to 0"}, {"2 to nil", "2 to 0"},
      {"zero to zero", "0 to 0"},       {"zero to two", "0 to 2"},       {"nil to three", "0 to 3"},
      {"one to one", "1 to 1"},         {"nil to nil", "nil to nil"},    {"nothing to lose", "nothing to lose"},
      {"two to go", "2 to go"},         {"two to oh five", "2 to 05"},   {"next to nothing", "next to nothing"},
      {"four to nought", "4 to 0"},     {"nought to one", "0 to 1"},     {"two to naught", "2 to 0"},
  };
  expectInFrames(frames, forms);
  EXPECT_EQ(normalize_sentence_with_max_span_lang("from one to another", "en", 16), "from one to another");
  EXPECT_EQ(normalize_sentence_with_max_span_lang("nought point five", "en", 16), "0.5");
  EXPECT_EQ(normalize_sentence_with_max_span_lang("naught point two five", "en", 16), "0.25");
  EXPECT_EQ(normalize_sentence_with_options("we won two to zero", 16, false, false, true), "we won two to zero");
}

// A scale word after a number with a larger scale of its own belongs to that number's last group;
// after a smaller number it stays a word, as before a currency.
TEST(EnglishSentence, AScaleWordAfterALargerScaleBelongsToTheLastGroup) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"about ", " people"}, {"it was ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"one million two hundred thousand", "1200000"},
      {"one billion five hundred million", "1500000000"},
      {"two trillion three hundred billion", "2300000000000"},
      {"one billion five hundred million dollars", "$1500000000"},
      {"two million three hundred thousand dollars", "$2300000"},
      {"three billion four hundred million yuan", "3400000000 yuan"},
      {"five hundred million", "500 million"},
      {"five hundred million dollars", "$500 million"},
      {"three hundred million yuan", "300 million yuan"},
      {"nine hundred ninety nine thousand", "999 thousand"},
      // "a" is one before a scale as "one" is.
      {"a million dollars", "$1 million"},
      {"a billion dollars", "$1 billion"},
      {"a million", "1 million"},
      {"one million", "1 million"},
  };
  expectInFrames(frames, forms);
}

// A share of one said before a scale is its decimal, as "one point five million" is, with a
// currency, a noun or nothing after it; before a unit or currency alone it stays words.
TEST(EnglishSentence, AShareOfOneBeforeAScaleIsADecimal) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"it cost ", " last year"}, {"nearly ", "."}};
  struct Share {
    const char* said;
    const char* decimal;
  };
  const Share shares[] = {{"half a", "0.5"}, {"a quarter of a", "0.25"}, {"three quarters of a", "0.75"}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const auto& share : shares) {
    for (const std::string scale : {"million", "billion", "trillion"}) {
      const std::string said = std::string(share.said) + " " + scale, written = std::string(share.decimal) + " " + scale;
      forms.emplace_back(said, written);
      forms.emplace_back(said + " dollars", "$" + written);
      forms.emplace_back(said + " people", written + " people");
    }
  }
  forms.insert(forms.end(), {{"half a dollar", "half a dollar"}, {"half a thousand people", "500 people"},
                             {"a million dollars", "$1 million"},
                             {"one point five million dollars", "$1.5 million"}});
  expectInFrames(frames, forms);
}

// A share word after "a" and before "of" stays a word, as "a quarter of a mile" does, in any frame;
// without "of" after it it is the ordinal.
TEST(EnglishSentence, AShareAfterAAndBeforeOfStaysAWord) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"add ", " now"}, {"she ate ", "."}};
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"a third of a cup", "a third of a cup"}, {"a fifth of the money", "a fifth of the money"},
      {"a tenth of it", "a tenth of it"},       {"a hundredth of that", "a hundredth of that"},
      {"one third of the class", "1/3 of the class"}, {"a third time", "a third time"},
      {"the third of may", "3 may"}, {"a ten of diamonds", "a 10 of diamonds"}};
  expectInFrames(frames, forms);
}

// A saying whose number word counts nothing stays as said, in any frame and letter case; before an
// amount, or outside the saying, the number is read.
TEST(EnglishSentence, ASayingWhoseNumberCountsNothingStays) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"well, ", " for that"}, {"she said ", "."}};
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"thanks a million", "thanks a million"},     {"Thanks a Million", "Thanks a Million"},
      {"one in a million", "one in a million"},     {"a million thanks", "a million thanks"},
      {"a thousand thanks", "a thousand thanks"},   {"never in a million years", "never in a million years"},
      {"thanks a million dollars", "thanks $1 million"}, {"a million people", "1 million people"},
      {"i told you a thousand times", "i told you a thousand times"}, {"a million times", "a million times"},
      {"a thousand apologies", "a thousand apologies"}, {"a million apologies", "a million apologies"},
      {"a thousand people", "1000 people"},
      {"give me a high five", "give me a high five"}, {"let's take five", "let's take five"},
      {"in seventh heaven", "in seventh heaven"},     {"it arrived in one piece", "it arrived in one piece"},
      {"on cloud nine", "on cloud nine"},             {"the big three", "the big three"},
      {"ten four", "ten four"},                       {"just my two cents", "just my two cents"},
      {"you look like a million bucks", "you look like a million bucks"},
      {"i feel like a million dollars", "i feel like a million dollars"},
      {"a million dollar question", "a million dollar question"},
      {"the sixty four thousand dollar question", "the sixty four thousand dollar question"},
      // A word of time, an amount or another number word after the saying's number makes it count.
      {"they arrived two by two", "they arrived two by two"}, {"ten by ten", "ten by ten"},
      {"one more thing", "one more thing"},           {"one more time", "one more time"},
      {"i'm thirty something", "i'm thirty something"}, {"twenty something", "twenty something"},
      {"he's six feet under", "he's six feet under"}, {"we went the whole nine yards", "we went the whole nine yards"},
      {"i was a million miles away", "i was a million miles away"}, {"the seven seas", "the seven seas"},
      {"the three musketeers", "the three musketeers"}, {"the seven dwarfs", "the seven dwarfs"},
      {"keep six feet apart", "keep 6 ft apart"},
      {"thirty one something", "31 something"},
      {"take five minutes", "take 5 minutes"},       {"the big three hundred", "the big 300"},
      {"a two by four", "a 2 by 4"},                 {"ten by ten meters", "10 by 10 m"},
      {"a two by two grid", "a 2 by 2 grid"},
      {"one more chair", "1 more chair"},
      {"it costs a million dollars", "it costs $1 million"}};
  expectInFrames(frames, forms);
}

// A century said with its plural scale word, and the tens after a century, are decades in any
// frame; "tens" and "hundreds" with no century before them are counts.
TEST(EnglishSentence, ACenturyWithItsPluralScaleIsADecade) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"in the ", " people moved"}, {"back in the ", "."}};
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"eighteen hundreds", "1800s"}, {"two thousands", "2000s"}, {"twenty tens", "2010s"},
      {"nineteen nineties", "1990s"}, {"tens of thousands", "tens of thousands"}, {"hundreds of them", "hundreds of them"}};
  expectInFrames(frames, forms);
}

// An ordinal joined by "and" to a scale word before it closes that number, after each scale and
// for ones, teens and tens; "and" after no scale word still parts two readings.
TEST(EnglishSentence, AnOrdinalAfterAScaleAndAndClosesTheNumber) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"the ", " floor"}, {"she came ", "."}};
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"one hundred and first", "101st"},          {"a hundred and second", "102nd"},
      {"two hundred and fifth", "205th"},          {"one hundred and eleventh", "111th"},
      {"three hundred and twentieth", "320th"},    {"one thousand and first", "1001st"},
      {"one million and third", "1000003rd"},      {"three thousand two hundred and second", "3202nd"},
      {"one hundred and twenty first", "121st"},   {"first and second", "1st and 2nd"},
      {"twenty and third", "20 and 3rd"},          {"one hundred and one", "101"}};
  expectInFrames(frames, forms);
}

// A name said as its numbers is written as the name, in any frame, with a number's hyphen or
// without; a name said as a clock time is that time right after a time word.
TEST(EnglishSentence, ANameSaidAsItsNumbersIsTheName) {
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"the ", " memorial"}, {"since ", " things changed"}, {"we are open ", "."}, {"my ", " plan"}};
  const std::tuple<const char*, const char*, const char*> timeFrames[] = {
      {"at ", "", ""}, {"until ", " tonight", " p.m."}, {"the time ", " now", ""}};
  struct Name {
    const char* said;
    const char* written;
    const char* afterTimeWord;
  };
  const Name names[] = {
      {"nine eleven", "9/11", "09:11"},
      {"Nine Eleven", "9/11", "09:11"},
      {"twenty four seven", "24/7", "24/7"},
      {"twenty-four seven", "24/7", "24/7"},
      {"twenty four seven three sixty five", "24/7/365", "24/7/365"},
      {"four oh one k", "401(k)", "401(k)"},
      {"seven eleven", "7-eleven", "07:11"},
  };
  for (const auto& name : names) {
    EXPECT_EQ(normalize(name.said), name.written) << name.said;
    for (const auto& [before, after] : frames) {
      const std::string text = std::string(before) + name.said + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string(before) + name.written + after) << text;
    }
    for (const auto& [before, after, period] : timeFrames) {
      const std::string text = std::string(before) + name.said + after;
      // A part of the day after the clock gives it its period.
      const bool clock = std::string(name.afterTimeWord).find(':') != std::string::npos;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16),
                std::string(before) + name.afterTimeWord + (clock ? period : "") + after)
          << text;
    }
  }
}

// Seven or ten digits said one by one after a telephone word in the clause, or eleven led by a one,
// are a telephone number in its groups; "double" and "triple" count as the digits they say, and a
// digit before "hundred" as three. Other lengths, a run with no
// telephone word before it, or one in a clause after it, stay one run of digits.
TEST(EnglishSentence, DigitsSaidAfterATelephoneWordAreATelephoneNumber) {
  const std::pair<const char*, const char*> cued[] = {
      {"call ", ""}, {"my number is ", " thanks"}, {"please phone me on ", "."}, {"dial ", " now"}, {"call (", ")"}};
  const std::pair<const char*, const char*> uncued[] = {{"", ""}, {"the code is ", ""}, {"i rang her. then ", " happened"}};
  struct Run {
    const char* said;
    const char* telephone;
    const char* digits;  // without a telephone word; none where it holds a digit before "hundred"
  };
  const Run runs[] = {
      {"five five five one two three four", "555-1234", "5551234"},
      {"five five five one two three four five six seven", "555-123-4567", "5551234567"},
      {"oh two oh seven nine four six one three eight", "020-794-6138", "0207946138"},
      {"five five five double one two three", "555-1123", "5551123"},
      {"triple five one two three four", "555-1234", "5551234"},
      {"five five five one two three", "555123", "555123"},
      {"five five five one two three four five", "55512345", "55512345"},
      {"one five five five one two three four five six seven", "1 555-123-4567", "15551234567"},
      {"two five five five one two three four five six seven", "25551234567", "25551234567"},
      {"one eight hundred five five five one two one two", "1 800-555-1212", nullptr},
      {"eight hundred five five five one two one two", "800-555-1212", nullptr},
  };
  for (const auto& run : runs) {
    for (const auto& [before, after] : cued) {
      const std::string text = std::string(before) + run.said + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string(before) + run.telephone + after) << text;
    }
    for (const auto& [before, after] : uncued) {
      if (!run.digits) continue;
      const std::string text = std::string(before) + run.said + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16), std::string(before) + run.digits + after) << text;
    }
  }
  // Right after a telephone word a digit and "eleven" are a service number; elsewhere the name or
  // the time.
  const std::pair<const char*, const char*> services[] = {
      {"call nine eleven", "call 911"},          {"dial four eleven now", "dial 411 now"},
      {"phone nine eleven.", "phone 911."},      {"call me at nine eleven", "call me at 09:11"},
      {"call nine one one", "call 911"},        {"since nine eleven", "since 9/11"}};
  for (const auto& [said, written] : services) EXPECT_EQ(normalize_sentence_with_max_span_lang(said, "en", 16), written) << said;
}

// "double" and "triple" before a digit inside a run of digits said one by one say it two and three
// times, wherever the run stands and whatever it reads as: the run is written as the digits said
// in full. Without another digit beside it, or before a scale word, the repeat stays a word.
TEST(EnglishSentence, ARepeatInsideARunOfDigitsSaysTheDigitAgain) {
  const std::pair<const char*, const char*> frames[] = {
      {"", ""}, {"the code is ", ""}, {"my number is ", " thanks"}, {"the pin is ", "."}, {"call ", " now"}, {"Dial ", ""}};
  const std::pair<const char*, const char*> forms[] = {
      {"double five one two", "five five one two"},
      {"triple seven one", "seven seven seven one"},
      {"one double five two", "one five five two"},
      {"one two triple oh", "one two oh oh oh"},
      {"double five double six", "five five six six"},
      {"Double five one two three four five six", "five five one two three four five six"},
      {"double five one two three four five", "five five one two three four five"},
      {"oh seven seven double oh one two three four five six", "oh seven seven oh oh one two three four five six"},
      {"double oh seven", "oh oh seven"},
      {"triple five one two three four five six seven", "five five five one two three four five six seven"},
  };
  for (const auto& [before, after] : frames) {
    for (const auto& [repeated, plain] : forms) {
      const std::string text = std::string(before) + repeated + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "en", 16),
                normalize_sentence_with_max_span_lang(std::string(before) + plain + after, "en", 16))
          << text;
    }
  }
  const std::pair<const char*, const char*> written[] = {
      {"the code is double five one two", "the code is 5512"},
      {"the pin is triple seven one", "the pin is 7771"},
      {"my number is oh seven seven double oh one two three four five six", "my number is 07700123456"},
      {"call double five five one two three four", "call 555-1234"},
      {"call triple five one two three four five six seven", "call 555-123-4567"},
      {"a double six", "a double 6"},
      {"double five hundred", "double 500"},
      {"double five, one two", "double 5, 12"},
      {"double trouble one two", "double trouble 12"},
      {"triple", "triple"},
  };
  for (const auto& [said, want] : written) EXPECT_EQ(normalize_sentence_with_max_span_lang(said, "en", 16), want) << said;
}

// A share or a decimal of a thousand before a currency is the amount written in full, as whole
// thousands are; a part of a cent left over makes no amount, and before a noun it stays a decimal.
TEST(EnglishSentence, APartOfAThousandDollarsIsWrittenInFull) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"it cost ", " last year"}, {"nearly ", "."}};
  const std::vector<std::pair<std::string, std::string>> forms = {
      {"half a thousand dollars", "$500"},
      {"a quarter of a thousand dollars", "$250"},
      {"three quarters of a thousand dollars", "$750"},
      {"one and a half thousand dollars", "$1500"},
      {"two and three quarters thousand dollars", "$2750"},
      {"two point five thousand dollars", "$2500"},
      {"point five thousand dollars", "$500"},
      {"zero point zero five thousand dollars", "$50"},
      {"one point two three four five thousand dollars", "$1234.50"},
      {"one point two three four five six thousand dollars", "$1234.56"},
      {"one point two three four five six seven thousand dollars", "1.234567 thousand dollars"},
      {"minus two point five thousand dollars", "-2.5 thousand dollars"},
      {"two point five thousand people", "2.5 thousand people"},
      {"five thousand dollars", "$5000"},
      // A share of one hundred or one thousand is its whole number, of dollars or of anything.
      {"half a hundred dollars", "$50"}, {"a quarter of a hundred dollars", "$25"},
      {"three quarters of a hundred dollars", "$75"}, {"half a hundred", "50"}, {"a quarter of a hundred people", "25 people"},
      {"half a thousand people", "500 people"}, {"three quarters of a thousand people", "750 people"},
      {"a quarter of a thousand", "250"}, {"half a million people", "0.5 million people"}};
  expectInFrames(frames, forms);
}

// After a whole number and "and a", a share word is a share: the whole and the share are one
// mixed number, with nothing after it or a word that is no unit, and one amount before a unit.
// Where no whole number stands before "and", the ordinal is an ordinal.
TEST(EnglishSentence, AShareAfterAWholeNumberAndAIsNoOrdinal) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"it took ", " today"}, {"about ", "."}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const auto& [share, denominator] : {std::pair<std::string, std::string>{"third", "3"}, {"quarter", "4"}, {"fifth", "5"},
                                            {"sixth", "6"}, {"tenth", "10"}, {"twelfth", "12"}}) {
    forms.emplace_back("two and a " + share, "2 1/" + denominator);
    forms.emplace_back("twenty one and a " + share, "21 1/" + denominator);
  }
  forms.insert(forms.end(), {{"two and a third miles", "2 1/3 mi"},
                             {"two and a half", "2 1/2"},
                             {"the second and a third time", "the second and a third time"},
                             {"on the third", "on the 3rd"},
                             {"cats and a third dog", "cats and a 3rd dog"}});
  expectInFrames(frames, forms);
}

// A scale word straight after a smaller scale word multiplies the group it ends (the last scale
// stays a word, as in "1 million"), with a count before it or without, before a noun or a
// currency or nothing; such a number is no year, while the years said with "thousand" stay years.
TEST(EnglishSentence, AScaleAfterASmallerScaleMultipliesItsGroup) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"about ", " came"}, {"it was ", "."}};
  struct Stack {
    const char* said;
    const char* value;
  };
  const Stack stacks[] = {{"thousand million", "1000 million"}, {"thousand billion", "1000 billion"},
                          {"million million", "1000000 million"}, {"hundred thousand million", "100000 million"}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const auto& stack : stacks) {
    const std::string value = stack.value;
    forms.emplace_back(std::string("a ") + stack.said, value);
    forms.emplace_back(std::string("one ") + stack.said + " people", value + " people");
    forms.emplace_back(std::string("a ") + stack.said + " dollars", "$" + value);
  }
  forms.insert(forms.end(), {{"two thousand million", "2000 million"},
                             {"three hundred thousand million", "300000 million"},
                             {"one million two thousand", "1002000"},
                             {"two thousand one", "2001"},
                             {"two thousand and twenty", "2020"},
                             {"nineteen ninety", "1990"},
                             {"one thousand nine hundred", "1900"},
                             // Hundreds of a teen or a ten before a scale are multiplied by it.
                             {"thirteen hundred thousand people", "1300 thousand people"},
                             {"fifteen hundred thousand dollars", "$1500000"},
                             {"eleven hundred thousand", "1100 thousand"},
                             {"twenty hundred million", "2000 million"},
                             {"thirteen hundred", "1300"}, {"thirteen hundred and one", "1301"}});
  expectInFrames(frames, forms);
}

// Cents said after the amount of a currency left as a word are that currency's and stay a count
// of cents; after dollars, or alone, they are dollars' cents.
TEST(EnglishSentence, CentsAfterAnotherCurrencyAreThatCurrencys) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"it costs ", " today"}, {"only ", "."}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const std::string currency : {"euros", "pounds", "pesos", "francs", "bucks"}) {
    forms.emplace_back("twenty " + currency + " and fifty cents", "20 " + currency + " and 50 cents");
    forms.emplace_back("ten " + currency + " and one cent", "10 " + currency + " and 1 cent");
    forms.emplace_back("twenty " + currency + " fifty cents", "20 " + currency + " 50 cents");
  }
  forms.insert(forms.end(), {{"twenty dollars and fifty cents", "$20.50"}, {"fifty cents", "$0.50"},
                             {"twenty euros or fifty cents", "20 euros or $0.50"},
                             // One dollar, said "a" too, takes its cents as more dollars do.
                             {"a dollar and fifty cents", "$1.50"}, {"one dollar fifty", "$1.50"},
                             {"a dollar fifty", "$1.50"}, {"two dollars fifty", "$2.50"}, {"a dollar", "a dollar"}});
  expectInFrames(frames, forms);
}

// A price said the short way, a count of a currency and its cents as a number, is one amount
// with the currency's sign, "a" being one; the currency alone, or its cents said with "cents",
// keep their words.
TEST(EnglishSentence, APriceSaidTheShortWayIsOneAmount) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"it costs ", " today"}, {"only ", "."}};
  std::vector<std::pair<std::string, std::string>> forms;
  const struct {
    const char* one;
    const char* more;
    const char* sign;
  } currencies[] = {{"euro", "euros", "\u20AC"}, {"pound", "pounds", "\u00A3"}, {"quid", "quid", "\u00A3"},
                    {"buck", "bucks", "$"}, {"dollar", "dollars", "$"}};
  for (const auto& c : currencies) {
    const std::string sign = c.sign;
    forms.emplace_back(std::string("a ") + c.one + " fifty", sign + "1.50");
    forms.emplace_back(std::string("one ") + c.one + " five", sign + "1.05");
    forms.emplace_back(std::string("two ") + c.more + " ninety nine", sign + "2.99");
    forms.emplace_back(std::string("ten ") + c.more + " one", sign + "10.01");
  }
  forms.insert(forms.end(), {{"five euros", "5 euros"}, {"a euro", "a euro"}, {"twenty euros fifty cents", "20 euros 50 cents"},
                             {"two euros one hundred", "2 euros 100"}, {"a pound of flour", "a pound of flour"}});
  expectInFrames(frames, forms);
}

// An amount whose cents are said with "cents" ends there: a number after it is a count of its own,
// whether it is said with "and" or alone, as digits or with a scale.
TEST(EnglishSentence, AnAmountEndingInCentsTakesNoNumberAfterIt) {
  const std::pair<const char*, const char*> frames[] = {{"it costs ", ""}, {"", " a day"}, {"only ", "."}};
  const std::pair<const char*, const char*> amounts[] = {{"five dollars and ten cents", "$5.10"},
                                                         {"a dollar and fifty cents", "$1.50"},
                                                         {"a hundred dollars and one cent", "$100.01"},
                                                         {"ten cents", "$0.10"},
                                                         {"one cent", "$0.01"}};
  const std::pair<const char*, const char*> counts[] = {{"two times", "2 times"}, {"one hundred people", "100 people"},
                                                        {"and three more", "and 3 more"}, {"twenty five items", "25 items"},
                                                        {"one two three", "123"}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const auto& [spoken, written] : amounts) {
    for (const auto& [count, countWritten] : counts) {
      forms.emplace_back(std::string(spoken) + " " + count, std::string(written) + " " + countWritten);
    }
  }
  expectInFrames(frames, forms);
}

// "second" after "a", "every", "per" or "split" is the unit of time unless a noun follows that it
// orders; "one" after a determiner or a word that asks which, or before "another", is a pronoun;
// both stay words. With a noun, or a number beside them, they are read.
TEST(EnglishSentence, SecondAsTimeAndOneAsPronounStayWords) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"well, ", " today"}, {"", "."}};
  const std::pair<std::string, std::string> forms[] = {
      {"just a second", "just a second"}, {"every second counts", "every second counts"},
      {"every second matters", "every second matters"}, {"a second passed", "a second passed"},
      {"a second later", "a second later"}, {"wait a second please", "wait a second please"},
      {"ten meters per second", "10 m/s"}, {"a split second", "a split second"},
      {"in a second or two", "in a second or 2"}, {"a second chance", "a second chance"},
      {"every second day", "every 2nd day"}, {"the second day", "the 2nd day"}, {"a second time", "a second time"},
      {"no one knows", "no one knows"}, {"which one", "which one"}, {"this one", "this one"},
      {"each one of us", "each one of us"}, {"they love one another", "they love one another"},
      {"the one i like", "the one i like"}, {"every one of them", "every one of them"},
      {"one of them", "one of them"}, {"one day", "one day"}, {"this one two three", "this 123"},
      {"no one hundred", "no 100"}, {"which one dollar", "which $1"}};
  expectInFrames(frames, forms);
}

// A year says its halves as two numbers each said whole; digits said one by one make no half.
TEST(EnglishSentence, AYearsHalfIsOneNumberSaidWhole) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"in ", " we met"}};
  const std::pair<std::string, std::string> forms[] = {
      {"twenty one two", "21 2"}, {"nineteen eight four", "19 84"}, {"twenty twelve", "2012"},
      {"nineteen eighty four", "1984"}, {"twenty twenty one", "2021"}, {"twenty oh five", "2005"}};
  expectInFrames(frames, forms);
}

// Every entry that reads an address follows the sentence's rule for which words spell it: an
// expression read alone keeps its words where a word of the sentence would be taken into the name
// (a verb before digits, a conjunction or preposition before digits), and reads the address where
// the words spell only it; with a mark the recogniser put after it too.
TEST(SpokenAddressAlone, EveryEntryTakesOnlyTheWordsThatSpellIt) {
  const struct {
    const char* language;
    std::vector<const char*> kept;
    std::vector<std::pair<const char*, const char*>> read;
  } languages[] = {
      {"en",
       {"send one two at gmail dot com", "paid one two three at paypal dot com", "email a b c at gmail dot com",
        "open one two three dot pdf"},
       {{"john one two three at gmail dot com", "john123@gmail.com"}, {"a b c at gmail dot com", "abc@gmail.com"}}},
      {"es",
       {"escribe a uno dos arroba gmail punto com", "envía uno dos arroba gmail punto com",
        "y a tres cuatro arroba gmail punto com", "abre un dos punto pdf"},
       {{"a uno dos arroba gmail punto com", "a12@gmail.com"}, {"ana uno dos arroba gmail punto com", "ana12@gmail.com"}}},
      {"de",
       {"schreib eins zwei at web punkt de", "schreib a b c at web punkt de"},
       {{"anna eins zwei at web punkt de", "anna12@web.de"}}},
      {"fr",
       {"écris un deux arobase exemple point fr", "y a un deux arobase exemple point fr"},
       {{"jean un deux arobase exemple point fr", "jean12@exemple.fr"}}},
  };
  const auto alone = [](const std::string& text, const char* language) {
    return std::string(language) == "en" ? normalize(text) : normalize_with_lang(text, language);
  };
  for (const auto& l : languages) {
    // English reads one expression with no mark after it.
    for (const char* mark : {"", std::string(l.language) == "en" ? "" : " ?"}) {
      for (const char* said : l.kept) {
        const std::string text = std::string(said) + mark;
        EXPECT_EQ(alone(text, l.language), text) << l.language << ": " << text;
      }
      for (const auto& [said, written] : l.read) {
        EXPECT_EQ(alone(std::string(said) + mark, l.language), std::string(written) + mark) << l.language << ": " << said;
      }
    }
  }
}

// English "it" that opens its clause is the subject, so the word after it is the verb and no
// name, at the start, after a mark or a conjunction, with every verb; after a verb that asks
// ("is it") or after "was" the word is the name.
TEST(SpokenAddressInASentence, ItOpeningAClauseIsASubject) {
  expectFramed("en", {{"", ""}, {"and ", " today"}, {"well, ", ""}, {"i think that ", " now"}},
               {{"it points at ebay dot com", "it points at ebay.com"},
                {"it costs at amazon dot com", "it costs at amazon.com"},
                {"it sells at etsy dot com", "it sells at etsy.com"},
                {"it has paid one two at gmail dot com", "it has paid 12@gmail.com"},
                {"it was john at amazon dot com", "it was john@amazon.com"},
                {"is it john at gmail dot com", "is it john@gmail.com"}});
  expectFramed("en", {{"send ", ""}, {"give ", " today"}}, {{"it john at gmail dot com", "it john@gmail.com"}});
}

// The object of a verb that takes no address may have a determiner and up to two words that
// describe it between it and the verb; with each frame, after a pronoun and its verb, its perfect
// or a past form. A verb of an address keeps the name after them, and a number between ends the
// object.
TEST(SpokenAddressInASentence, WordsThatDescribeTheObjectAreNoName) {
  expectFramed("en", {{"", ""}, {"so ", " today"}, {"well, ", ", thanks"}},
               {{"she bought cheap books at amazon dot com", "she bought cheap books at amazon.com"},
                {"she bought the cheap books at amazon dot com", "she bought the cheap books at amazon.com"},
                {"she bought some cheap old books at amazon dot com", "she bought some cheap old books at amazon.com"},
                {"she has bought cheap books at amazon dot com", "she has bought cheap books at amazon.com"},
                {"we ordered used books at abebooks dot com", "we ordered used books at abebooks.com"},
                {"they sell handmade soaps at etsy dot com", "they sell handmade soaps at etsy.com"},
                {"she emailed my old friend john at gmail dot com", "she emailed my old friend john@gmail.com"},
                {"she emailed her brother john at gmail dot com", "she emailed her brother john@gmail.com"},
                {"email my old friend at gmail dot com", "email my old friend at gmail.com"}});
  expectFramed("de", {{"", ""}, {"also ", " heute"}},
               {{"sie kaufte billige bücher at amazon punkt de", "sie kaufte billige bücher at amazon.de"},
                {"sie kaufte die alten bücher at amazon punkt de", "sie kaufte die alten bücher at amazon.de"},
                {"jeder kaufte bücher at amazon punkt de", "jeder kaufte bücher at amazon.de"},
                {"alle kauften billige bücher at amazon punkt de", "alle kauften billige bücher at amazon.de"},
                {"sie schrieb ihrem bruder anna at web punkt de", "sie schrieb ihrem bruder anna@web.de"},
                {"jeder schrieb anna at web punkt de", "jeder schrieb anna@web.de"}});
}

// Letters that are conjunctions or prepositions too are the sentence's before digits: two in a
// row, or one after a word of the sentence; one is the letter at the start of a clause, after
// "is", as the second of one said twice, and where the sentence cannot have it (Spanish "e", "u"
// but before "ocho"); among letters they are letters. In each frame.
TEST(SpokenAddressInASentence, LettersThatAreWordsBeforeDigitsAreTheSentences) {
  expectFramed("es", {{"", ""}, {"por favor, ", " gracias"}},
               {{"y a tres cuatro arroba gmail punto com", "y a 34@gmail.com"},
                {"o a tres cuatro arroba gmail punto com", "o a 34@gmail.com"},
                {"y de tres arroba gmail punto com", "y de 3@gmail.com"},
                {"y tres cuatro arroba gmail punto com", "y34@gmail.com"},
                {"e tres arroba gmail punto com", "e3@gmail.com"},
                {"y a b c arroba gmail punto com", "yabc@gmail.com"},
                {"b a tres cuatro arroba gmail punto com", "ba34@gmail.com"}});
  expectFramed("es", {{"escribe ", ""}, {"compra ", " hoy"}},
               {{"y tres cuatro arroba gmail punto com", "y 34@gmail.com"},
                {"o tres arroba gmail punto com", "o 3@gmail.com"},
                {"de tres arroba gmail punto com", "de 3@gmail.com"},
                {"e tres arroba gmail punto com", "e3@gmail.com"},
                {"u tres arroba gmail punto com", "u3@gmail.com"},
                {"u ocho arroba gmail punto com", "u 8@gmail.com"},
                {"a a tres arroba gmail punto com", "a a3@gmail.com"},
                {"a b tres arroba gmail punto com", "ab3@gmail.com"}});
  expectFramed("es", {{"mi correo es ", ""}}, {{"y tres arroba gmail punto com", "y3@gmail.com"}});
  expectFramed("fr", {{"il ", ""}, {"alors il ", " hier"}},
               {{"y a un deux arobase exemple point fr", "y a 12@exemple.fr"},
                {"a un deux arobase exemple point fr", "a 12@exemple.fr"}});
  expectFramed("fr", {{"", ""}, {"c'est ", ""}}, {{"a b c arobase exemple point fr", "abc@exemple.fr"}});
}

// A Spanish "un" before another digit is the digit one in a file name or web address after a
// verb, each verb and ending, in each frame; before a word it is the article.
TEST(SpokenAddressInASentence, SpanishUnBeforeADigitIsOne) {
  for (const char* verb : {"abre ", "guarda ", "descarga ", "visita "}) {
    expectFramed("es", {{"", ""}, {"el archivo es ", " ahora"}},
                 {{"un dos punto pdf", "12.pdf"}, {"una dos tres punto txt", "123.txt"}, {"un cero punto com", "10.com"},
                  {"un informe punto pdf", "un informe.pdf"}});
    expectFramed("es", {{verb, ""}, {verb, " ahora"}},
                 {{"un dos punto pdf", "12.pdf"}, {"una dos tres punto txt", "123.txt"},
                  {"un informe punto pdf", "un informe.pdf"}});
  }
}

// After a number and one adjective or more a mark word is a noun, each number, adjective and mark;
// after a number alone it is still dictated.
TEST(SpokenMarksInASentence, AfterANumberAndAnAdjectiveAreNouns) {
  for (const char* number : {"one ", "two "}) {
    for (const char* adjective : {"tiny ", "small ", "red ", "very small ", "last "}) {
      for (const char* mark : {"dot", "dash", "comma"}) {
        const std::string said = std::string("there was ") + number + adjective + mark + " on the page";
        EXPECT_EQ(normalize_sentence_with_max_span_lang(said, "en", 16),
                  std::string("there was ") + (number[0] == 'o' ? "1 " : "2 ") + adjective + mark + " on the page")
            << said;
      }
    }
  }
  expectSentences({{"en", "there was one dot on the page", "there was 1 . on the page"},
                   {"de", "es gab zwei kleine Punkt hier", "es gab zwei kleine Punkt hier"},
                   {"es", "hay dos pequeños punto aquí", "hay dos pequeños . aquí"}});
}

// An English adjective of the general dictionary, or its comparative or superlative, between a
// determiner or a number and a mark word makes the mark a noun, each adjective, determiner and
// mark; a noun with a comparative's ending ("number", "lighter") leaves the mark dictated.
TEST(SpokenMarksInASentence, AnAdjectiveOfTheDictionaryMakesANoun) {
  const std::pair<const char*, const char*> determiners[] = {{"a ", "a "}, {"the ", "the "}, {"their ", "their "}, {"one ", "1 "}};
  for (const auto& [determiner, written] : determiners) {
    for (const char* adjective : {"heroic ", "brighter ", "cheap ", "cheaper ", "cheapest ", "bigger ", "hotter ", "tinier ",
                                  "fainter ", "strange ", "wooden ", "narrow ", "odd ", "very fierce ", "redder "}) {
      for (const char* mark : {"dot", "dash", "comma"}) {
        const std::string said = std::string("he drew ") + determiner + adjective + mark + " there";
        EXPECT_EQ(normalize_sentence_with_max_span_lang(said, "en", 16), std::string("he drew ") + written + adjective + mark + " there")
            << said;
      }
    }
  }
  for (const char* noun : {"number", "lighter", "cooler", "letter"}) {
    const std::string said = std::string("i saw the ") + noun + " dot";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(said, "en", 16), std::string("i saw the ") + noun + " .") << said;
  }
}

// A word chiefly a verb in the general dictionary, though on no list of the verbs of an address,
// is the sentence's before digits said one by one, in its forms, before an e-mail address, a web
// address and a file name, in each frame; a name begins the name, and so does a word that is a
// noun as often before a web address or a file name (before an e-mail address at the start of a
// clause it is the verb said to someone: see below).
TEST(SpokenAddressInASentence, AWordChieflyAVerbBeforeDigitsIsNoPartOfTheName) {
  const std::pair<const char*, const char*> addresses[] = {
      {" one two at gmail dot com", " 12@gmail.com"}, {" one two three dot com", " 123.com"}, {" one two dot pdf", " 12.pdf"}};
  for (const auto& [said, written] : addresses) {
    for (const char* verb : {"buy", "check", "please", "find", "get", "buys", "checking", "tries", "watches", "running"}) {
      expectFramed("en", {{"", ""}, {"ok ", " today"}, {"then ", ", thanks"}},
                   {{(std::string(verb) + said).c_str(), (std::string(verb) + written).c_str()}});
    }
    std::vector<const char*> names{"mark", "bill", "rob", "sue", "john", "trent"};
    if (std::string(said).find(" at ") == std::string::npos) names.insert(names.end(), {"book", "report", "order"});
    for (const char* name : names) {
      const std::string joined = std::string(name) + (written + 1);
      expectFramed("en", {{"", ""}, {"ok ", " today"}}, {{(std::string(name) + said).c_str(), joined.c_str()}});
    }
  }
}

// A word of the sentence or a pronoun contracted with its verb is no e-mail name, each contraction
// with either apostrophe, in each frame; a name with an apostrophe inside it is one.
TEST(SpokenAddressInASentence, AContractionOfASentenceWordIsNoName) {
  for (const char* apostrophe : {"'", "\u2019"}) {
    for (const char* contraction : {"it|s", "that|s", "he|s", "she|s", "there|s", "what|s", "who|s", "we|re", "they|re",
                                    "you|re", "i|m", "we|ll", "you|ve", "i|d", "isn|t", "doesn|t", "let|s"}) {
      std::string word = contraction;
      word.replace(word.find('|'), 1, apostrophe);
      expectFramed("en", {{"", ""}, {"i think ", " now"}, {"yes, ", ""}},
                   {{(word + " at amazon dot com").c_str(), (word + " at amazon.com").c_str()}});
    }
    const std::string name = std::string("o") + apostrophe + "brien";
    expectFramed("en", {{"", ""}, {"email ", " now"}}, {{(name + " at gmail dot com").c_str(), (name + "@gmail.com").c_str()}});
  }
}

// Between the subject and its verb a modal, "do" or an adverb in "-ly" leaves the verb deciding,
// in English right after them, in German last: after a verb of an address the word is the name,
// after any other its object. Each modal with each verb, in each frame.
TEST(SpokenAddressInASentence, AModalOrAnAdverbLeavesTheVerbToDecide) {
  for (const char* modal : {"can ", "will ", "should ", "must ", "did ", "quickly ", "can quickly "}) {
    const std::string before = std::string("she ") + modal;
    expectFramed("en", {{"", ""}, {"so ", " today"}},
                 {{(before + "email john at gmail dot com").c_str(), (before + "email john@gmail.com").c_str()},
                  {(before + "send my friend john at gmail dot com").c_str(), (before + "send my friend john@gmail.com").c_str()},
                  {(before + "buy books at amazon dot com").c_str(), (before + "buy books at amazon.com").c_str()},
                  {(before + "buy cheap books at amazon dot com").c_str(), (before + "buy cheap books at amazon.com").c_str()}});
  }
  for (const char* modal : {"kann ", "muss ", "soll ", "will ", "möchte ", "wird "}) {
    const std::string before = std::string("er ") + modal;
    expectFramed("de", {{"", ""}, {"also ", " heute"}},
                 {{(before + "anna at web punkt de schreiben").c_str(), (before + "anna@web.de schreiben").c_str()},
                  {(before + "bücher at amazon punkt de kaufen").c_str(), (before + "bücher at amazon.de kaufen").c_str()}});
  }
}

// A letter that is a conjunction too, said after the last word of one address and before the
// letters or digits of the next, joins the two and belongs to neither, in each frame, though the
// first address ends in a country code that is a word ("es").
TEST(SpokenAddressInASentence, AConjunctionBetweenTwoAddressesBelongsToNeither) {
  expectFramed("es", {{"visita ", ""}, {"", " hoy"}},
               {{"ejemplo punto com o uno dos tres punto com", "ejemplo.com o 123.com"},
                {"ejemplo punto com u ocho punto com", "ejemplo.com u 8.com"},
                {"ana arroba correo punto es o uno dos arroba web punto es", "ana@correo.es o 12@web.es"}});
  expectFramed("fr", {{"visite ", ""}, {"", " demain"}},
               {{"exemple point fr a un deux point fr", "exemple.fr a 12.fr"}});
}

// An hour and minutes said right after a noun that a number labels are that noun's number, read
// digit group by digit group; with a period after them, or with a word between, they stay a time.
TEST(EnglishSentence, AnHourAndMinutesAfterALabelNounAreItsNumber) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"go to ", " now"}, {"we met in the ", "."}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const std::string label : {"room", "gate", "flight", "page", "bus", "route", "platform", "track", "suite",
                                  "apartment", "seat", "row", "exit", "highway", "channel", "chapter", "section",
                                  "terminal", "train", "extension", "locker", "cabin", "aisle"}) {
    forms.emplace_back(label + " three oh four", label + " 304");
    forms.emplace_back(label + " twelve thirty", label + " 1230");
  }
  forms.insert(forms.end(), {{"Room three oh four", "Room 304"}, {"room at three oh four", "room at 03:04"},
                             {"lunch at three oh four", "lunch at 03:04"}});
  expectInFrames(frames, forms);
  EXPECT_EQ(normalize_sentence_with_max_span_lang("room nine oh five p m", "en", 16), "room 09:05 p.m.");
}

// After a label noun a digit and any tens word are the number's digit groups, past the tens a
// clock's minutes take as well as within them; a unit after the tens joins them.
TEST(EnglishSentence, ADigitAndATensWordAfterALabelNounAreItsNumber) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"go to ", " now"}, {"we met in the ", "."}};
  const std::pair<const char*, char> digits[] = {{"one", '1'}, {"two", '2'}, {"three", '3'}, {"four", '4'}, {"five", '5'},
                                                 {"six", '6'}, {"seven", '7'}, {"eight", '8'}, {"nine", '9'}};
  const std::pair<const char*, char> tens[] = {{"twenty", '2'}, {"thirty", '3'}, {"forty", '4'}, {"fifty", '5'},
                                               {"sixty", '6'}, {"seventy", '7'}, {"eighty", '8'}, {"ninety", '9'}};
  std::vector<std::pair<std::string, std::string>> forms;
  for (const std::string label : {"flight", "page", "room", "bus"}) {
    for (const auto& [digit, d] : digits) {
      for (const auto& [ten, t] : tens) {
        forms.emplace_back(label + " " + digit + " " + ten, label + " " + d + t + "0");
      }
    }
  }
  forms.insert(forms.end(), {{"room three seventy five", "room 375"}, {"flight nine ninety nine", "flight 999"},
                             {"page three forty five", "page 345"}});
  expectInFrames(frames, forms);
}

// An hour said the military way, "hundred" and "hours" after it, is a clock time after a time cue
// or with its leading zero; with the zero and without "hours" it is its four digits; with neither
// it is a count of hours. The hour runs to 23, to 9 after the zero.
TEST(EnglishSentence, AnHourSaidWithHundredHoursIsAClockTime) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"we left ", " sharp"}, {"report ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"at fourteen hundred hours", "at 14:00"},  {"by twenty three hundred hours", "by 23:00"},
      {"until six hundred hours", "until 06:00"}, {"since zero hundred hours", "since 00:00"},
      {"at twenty four hundred hours", "at 24:00"}, {"oh six hundred hours", "06:00"},
      {"zero nine hundred hours", "09:00"},       {"zero six hundred", "0600"},
      {"oh six hundred", "0600"},                 {"oh twelve hundred", "oh 1200"},
      {"oh ten hundred hours", "oh 1000 h"},
      {"fourteen hundred hours", "1400 h"},       {"at nine hundred", "at 900"},
      {"at nine hundred hours", "at 09:00"},      {"at ten hundred hours", "at 10:00"},
      // Twenty four is midnight on the hour alone.
      {"at twenty five hundred hours", "at 2500 h"}, {"at twenty four thirty hours", "at 24 30 h"},
      // Right after "at" an hour past noon and "hundred" need no "hours", where they count nothing.
      {"at twenty one hundred", "at 21:00"},        {"at thirteen hundred", "at 13:00"},
      {"at twenty three hundred", "at 23:00"},      {"at twelve hundred", "at 1200"},
      {"at twenty four hundred", "at 2400"},        {"at fourteen hundred feet", "at 1400 ft"},
      {"at thirteen hundred two", "at 1302"},       {"by twenty one hundred", "by 2100"},
      {"since nineteen hundred", "since 1900"},
  };
  expectInFrames(frames, forms);
}

// An hour and its minutes said before "hours", whole or with "oh", are a clock time after a time
// cue or with the hour's leading zero; minutes run from 10 to 59 whole and 1 to 9 after "oh", the
// hour to 23; without a cue or zero they stay a count of hours.
TEST(EnglishSentence, AnHourAndMinutesSaidBeforeHoursAreAClockTime) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"we left ", " sharp"}, {"report ", "."}};
  const std::pair<const char*, const char*> forms[] = {
      {"at nineteen thirty hours", "at 19:30"},        {"by twenty three fifty nine hours", "by 23:59"},
      {"until twenty one ten hours", "until 21:10"},    {"at oh six oh five hours", "at 06:05"},
      {"oh six thirty hours", "06:30"},                 {"since zero nine oh one hours", "since 09:01"},
      {"at nineteen sixty hours", "at 19 60 h"},        {"at twenty four thirty hours", "at 24 30 h"},
      {"nineteen thirty hours", "19 30 h"},
  };
  expectInFrames(frames, forms);
}

// A subject and a modal or auxiliary, said apart or contracted, make the next word the verb and
// no name, each subject with each form, in each frame; the object of a verb of an address after
// them is the name, and after "i'm" or "it's" ("is") the word is the name.
TEST(SpokenAddressInASentence, ASubjectAndAModalOrAuxiliaryMakeTheNextWordAVerb) {
  for (const char* subject : {"we", "they", "you", "i", "she", "it"}) {
    for (const char* modal : {"'ll ", "'d ", "\u2019ll ", " will ", " would ", " can "}) {
      const std::string before = std::string(subject) + modal;
      expectFramed("en", {{"", ""}, {"so ", " today"}},
                   {{(before + "meet at one dot com").c_str(), (before + "meet at 1.com").c_str()},
                    {(before + "buy books at amazon dot com").c_str(), (before + "buy books at amazon.com").c_str()},
                    {(before + "email bob at gmail dot com").c_str(), (before + "email bob@gmail.com").c_str()}});
    }
    const std::string perfect = std::string(subject) + "'ve ";
    expectFramed("en", {{"", ""}, {"so ", " today"}},
                 {{(perfect + "paid at shop dot com").c_str(), (perfect + "paid at shop.com").c_str()}});
  }
  expectFramed("en", {{"", ""}, {"yes ", " now"}},
               {{"i'm john at gmail dot com", "i'm john@gmail.com"}, {"it's john at gmail dot com", "it's john@gmail.com"}});
}

// Before a word that only an address says ("arroba", "arobase") one word is the name, though it
// also names a currency ("livres": books or pounds), in each frame; an amount said with a number
// is still none.
TEST(SpokenAddressInASentence, BeforeAnAddressOnlyAtOneWordIsTheName) {
  expectFramed("fr", {{"", ""}, {"il a acheté des ", " hier"}},
               {{"livres arobase fnac point com", "livres@fnac.com"}, {"francs arobase exemple point fr", "francs@exemple.fr"}});
  expectFramed("es", {{"", ""}, {"compra ", " hoy"}},
               {{"libros arroba amazon punto com", "libros@amazon.com"}, {"pesos arroba mercado punto com", "pesos@mercado.com"},
                {"cinco pesos arroba mercado punto com", "$5 arroba mercado.com"}});
}

// At the start of a clause (alone, after a mark or after a word said around the clause) a verb
// is said to someone, a noun as much as a verb too: before an e-mail address's digits it is the
// sentence's, and the name is the digits, with each domain, in each frame and each language. A
// given name there begins the name, and after a word that asks for an address any word does.
TEST(SpokenAddressInASentence, AVerbOpeningAClauseBeginsNoName) {
  const struct {
    const char* language;
    const char* digits;
    std::vector<std::pair<const char*, const char*>> domains;
    std::vector<const char*> verbs, names;
    std::vector<std::pair<const char*, const char*>> clauseFrames, addressFrames;
  } languages[] = {
      {"en", " one two",
       {{" at gmail dot com", "@gmail.com"}, {" at example dot co dot uk", "@example.co.uk"}, {" at web dot de", "@web.de"}},
       {"book", "report", "order", "reserve", "help"}, {"mark", "bill", "jack", "john"},
       {{"", ""}, {"please ", " today"}, {"ok so ", ", thanks"}, {"done, ", ""}},
       {{"email ", ""}, {"my address is ", ""}, {"email me at ", " today"}, {"write to ", ""}}},
      {"de", " eins zwei", {{" at web punkt de", "@web.de"}, {" at firma punkt co punkt at", "@firma.co.at"}},
       {"buch", "kauf", "bestelle", "reservier"}, {"max", "anna"}, {{"", ""}, {"bitte ", " heute"}, {"gut, ", ""}},
       {{"meine adresse ist ", ""}, {"schreib an ", " heute"}}},
      {"es", " uno dos", {{" arroba correo punto com", "@correo.com"}, {" arroba web punto es", "@web.es"}},
       {"reserva", "compra", "reserve", "come"}, {"juan", "ana"}, {{"", ""}, {"por favor ", " hoy"}, {"bueno, ", ""}},
       {{"mi correo es ", ""}}},
      {"fr", " un deux", {{" arobase exemple point fr", "@exemple.fr"}, {" arobase web point com", "@web.com"}},
       {"réserve", "livre", "achète", "réservez", "jette"}, {"jean", "marie", "belle"}, {{"", ""}, {"alors ", " merci"}, {"bon, ", ""}},
       {{"mon adresse est ", ""}}},
  };
  for (const auto& l : languages) {
    for (const auto& [said, written] : l.domains) {
      for (const char* verb : l.verbs) {
        const std::string v = verb;
        for (const auto& [before, after] : l.clauseFrames) {
          expectFramed(l.language, {{before, after}},
                       {{(v + l.digits + said).c_str(), (v + " 12" + written).c_str()},
                        {(v + " " + l.names[0] + l.digits + said).c_str(), (v + " " + l.names[0] + "12" + written).c_str()}});
        }
        for (const auto& [before, after] : l.addressFrames) {
          expectFramed(l.language, {{before, after}}, {{(v + l.digits + said).c_str(), (v + "12" + written).c_str()}});
        }
      }
      for (const char* name : l.names) {
        const std::string n = name;
        for (const auto& [before, after] : l.clauseFrames) {
          expectFramed(l.language, {{before, after}}, {{(n + l.digits + said).c_str(), (n + "12" + written).c_str()}});
        }
      }
    }
  }
}

// A word said around the clause (please, thanks, hello, answers, the words that link clauses) is
// no part of the name said after it, in each language, before digits and before a name and
// digits, at the end and before more words.
TEST(SpokenAddressInASentence, AWordSaidAroundTheClauseBeginsNoName) {
  const struct {
    const char* language;
    const char* domain;
    const char* written;
    const char* name;
    std::vector<const char*> words;
    const char* after;
  } languages[] = {
      {"en", " at gmail dot com", "@gmail.com", "john", {"please", "thanks", "hello", "hi", "ok", "okay", "yes", "so", "then"},
       " today"},
      {"de", " at web punkt de", "@web.de", "anna", {"bitte", "danke", "hallo", "ja", "also", "und"}, " heute"},
      {"es", " arroba correo punto com", "@correo.com", "juan", {"por favor", "gracias", "hola", "vale", "bueno"},
       " hoy"},
      {"fr", " arobase exemple point fr", "@exemple.fr", "jean", {"merci", "bonjour", "oui", "alors", "s'il te plaît"},
       " demain"},
  };
  const std::map<std::string, std::string> digits{{"en", "one two"}, {"de", "eins zwei"}, {"es", "uno dos"}, {"fr", "un deux"}};
  for (const auto& l : languages) {
    for (const char* word : l.words) {
      const std::string w = word;
      const std::string d = digits.at(l.language);
      for (const std::string after : {"", l.after}) {
        for (const auto& [said, written] : {std::pair<std::string, std::string>{w + " " + d, w + " 12"},
                                            {w + " " + l.name + " " + d, w + " " + l.name + "12"}}) {
          const std::string text = said + l.domain + after;
          EXPECT_EQ(normalize_sentence_with_max_span_lang(text, l.language, 16), written + l.written + after)
              << l.language << ": " << text;
        }
      }
    }
  }
}

// In English and German, whose "at" is the address's too, one word after a verb said to someone
// at the start of a clause (in German after "bitte"), or after the verb of a subject of a noun,
// is the verb's object, with a determiner and describing words or without: "at" and a domain
// alone are a place, a web address, in each frame. After a verb of an address the word is a name,
// and so it is alone or after a word said around the clause.
TEST(SpokenAddressInASentence, TheObjectOfAVerbSaidToSomeoneOrOfANounSubjectIsNoName) {
  expectFramed("en", {{"", ""}, {"please ", " now"}, {"ok ", ", thanks"}},
               {{"buy tickets at ticketmaster dot com", "buy tickets at ticketmaster.com"},
                {"book seats at opentable dot com", "book seats at opentable.com"},
                {"order cheap shoes at zalando dot co dot uk", "order cheap shoes at zalando.co.uk"},
                {"find the flights at expedia dot com", "find the flights at expedia.com"},
                {"reserve tables at opentable dot com", "reserve tables at opentable.com"},
                {"watch videos at youtube dot com", "watch videos at youtube.com"},
                {"learn more at example dot com", "learn more at example.com"},
                {"apply online at jobs dot example dot com", "apply online at jobs.example.com"},
                {"email john at gmail dot com", "email john@gmail.com"},
                {"contact sales at example dot com", "contact sales@example.com"},
                {"john at gmail dot com", "john@gmail.com"},
                {"tickets at ticketmaster dot com", "tickets@ticketmaster.com"}});
  expectFramed("en", {{"", ""}, {"so ", " today"}, {"well, ", ""}},
               {{"the customer buys tickets at ticketmaster dot com", "the customer buys tickets at ticketmaster.com"},
                {"my friend books seats at opentable dot com", "my friend books seats at opentable.com"},
                {"every new customer orders shoes at zalando dot com", "every new customer orders shoes at zalando.com"},
                {"her sister ordered the shoes at zalando dot com", "her sister ordered the shoes at zalando.com"},
                {"the customer emails john at gmail dot com", "the customer emails john@gmail.com"},
                {"the customer pays one two at paypal dot com", "the customer pays 12@paypal.com"}});
  expectFramed("de", {{"", ""}, {"ja, ", ""}, {"", " heute"}},
               {{"der Kunde kauft bücher at amazon punkt de", "der Kunde kauft bücher at amazon.de"},
                {"der kunde kauft bücher at amazon punkt de", "der kunde kauft bücher at amazon.de"},
                {"jeder neue Kunde kauft bücher at amazon punkt de", "jeder neue Kunde kauft bücher at amazon.de"},
                {"mein Ex kauft bücher at amazon punkt de", "mein Ex kauft bücher at amazon.de"},
                {"die Kundin bestellte schuhe at zalando punkt de", "die Kundin bestellte schuhe at zalando.de"},
                {"meine Freundin bestellt die schuhe at zalando punkt de", "meine Freundin bestellt die schuhe at zalando.de"},
                {"bitte kauf bücher at amazon punkt de", "bitte kauf bücher at amazon.de"},
                {"kaufe tickets at eventim punkt de", "kaufe tickets at eventim.de"},
                {"bitte bestell billige schuhe at zalando punkt de", "bitte bestell billige schuhe at zalando.de"},
                {"der Kunde schreibt anna at web punkt de", "der Kunde schreibt anna@web.de"},
                {"der Kunde zahlt eins zwei at web punkt de", "der Kunde zahlt 12@web.de"},
                {"bitte schreib anna at web punkt de", "bitte schreib anna@web.de"},
                {"bitte anna at web punkt de", "bitte anna@web.de"}});
  expectFramed("de", {{"", ""}, {"ja, ", ""}},
               {{"der Kunde hat bücher at amazon punkt de gekauft", "der Kunde hat bücher at amazon.de gekauft"},
                {"der Kunde hat anna at web punkt de geschrieben", "der Kunde hat anna@web.de geschrieben"},
                {"weil der Kunde anna at web punkt de kennt", "weil der Kunde anna@web.de kennt"}});
}

// A web address said after "at" takes no name before it: an "at" before a domain that begins
// with "w w w" or before a path is the sentence's, and so is one after a verb's particle ("up",
// "in"), in each frame; before a domain alone one word is still the name.
TEST(SpokenAddressInASentence, AWebAddressAfterAtTakesNoName) {
  expectFramed("en", {{"", ""}, {"", " today"}, {"ok, ", ""}},
               {{"sign up at twitter dot com slash home", "sign up at twitter.com/home"},
                {"register at example dot com slash signup", "register at example.com/signup"},
                {"find out more at example dot com slash about", "find out more at example.com/about"},
                {"the party is at seven at w w w dot party dot com", "the party is at 7 at www.party.com"},
                {"anna at w w w dot example dot org", "anna at www.example.org"},
                {"look it up at wikipedia dot org", "look it up at wikipedia.org"},
                {"log in at example dot com", "log in at example.com"},
                {"check out at shop dot co dot uk", "check out at shop.co.uk"},
                {"anna at example dot org", "anna@example.org"}});
}

// An address ends before a word that goes on at an apostrophe after it ("s'il", "c'est",
// "l'hotel"), either apostrophe, in each language, after each kind of address.
TEST(SpokenAddressInASentence, AnAddressEndsBeforeAWordOfAnApostrophe) {
  const struct {
    const char* language;
    const char* before;
    const char* spoken;
    const char* written;
    const char* after;
  } cases[] = {
      {"fr", "va sur ", "w w w point sncf point com s", "www.sncf.com s", "il vous plaît"},
      {"fr", "", "h t t p s deux points slash slash boutique point exemple point be slash panier s",
       "https://boutique.exemple.be/panier s", "il te plaît"},
      {"fr", "écris à ", "jean arobase exemple point fr s", "jean@exemple.fr s", "il te plaît"},
      {"fr", "le site ", "w w w point exemple point fr n", "www.exemple.fr n", "existe plus"},
      {"es", "visita ", "w w w punto ejemplo punto es l", "www.ejemplo.es l", "hotel"},
      {"en", "visit ", "example dot com it", "example.com it", "s great"},
  };
  for (const char* apostrophe : {"'", "\u2019"}) {
    for (const auto& c : cases) {
      const std::string text = std::string(c.before) + c.spoken + apostrophe + c.after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, c.language, 16),
                std::string(c.before) + c.written + apostrophe + c.after)
          << c.language << ": " << text;
    }
  }
}

// Spanish "dos puntos" and French "deux points" are a count of points where no colon can stand:
// at the end, before a mark, after a preposition and before a word that goes on with the count;
// before any other word they are the colon.
TEST(SpokenMarksInASentence, TwoPointsWhereNoColonStandsAreACount) {
  expectFramed("es", {{"nos faltan ", ""}, {"nos faltan ", "."}, {"ganó por ", ""}, {"ganamos con ", " hoy"},
                      {"sacó ", " más"}, {"sacó ", " menos"}, {"tiene ", " de ventaja"}},
               {{"dos puntos", "dos puntos"}});
  expectFramed("fr", {{"il manque ", ""}, {"il manque ", "."}, {"il a gagné de ", ""}, {"il a gagné par ", " hier"},
                      {"il a marqué ", " de plus"}, {"il a marqué ", " en tout"}, {"il a ", " d'avance"}},
               {{"deux points", "deux points"}});
  expectFramed("es", {{"dijo ", " vamos"}, {"la lista ", " pan y leche"}}, {{"dos puntos", ":"}});
  expectFramed("fr", {{"voici la liste ", " pain et lait"}, {"il a dit ", " allons-y"}}, {{"deux points", ":"}});
}

// After a form of "be" an adjective, its comparative, a participle or an adverb before "at" is
// what the subject is, and "at" and a domain are a place, in each frame; a name there is the
// subject's, whatever the form of "be".
TEST(SpokenAddressInASentence, APredicateAfterBeIsNoName) {
  expectFramed("en", {{"", ""}, {"so ", " today"}, {"i think ", ", right"}},
               {{"they are great at reddit dot com", "they are great at reddit.com"},
                {"she is bad at example dot com", "she is bad at example.com"},
                {"we are available at help dot com", "we are available at help.com"},
                {"prices are lower at shop dot com", "prices are lower at shop.com"},
                {"it is cheaper at ebay dot co dot uk", "it is cheaper at ebay.co.uk"},
                {"i am new at github dot com", "i am new at github.com"},
                {"he was always at home dot com", "he was always at home.com"},
                {"tickets were sold at ticketmaster dot com", "tickets were sold at ticketmaster.com"},
                {"she is rarely online at example dot org", "she is rarely online at example.org"},
                {"my email is john at gmail dot com", "my email is john@gmail.com"},
                {"the winner was anna at example dot org", "the winner was anna@example.org"},
                {"it was j smith at gmail dot com", "it was jsmith@gmail.com"}});
}

// A Spanish or French word that is a letter too ("a", "y") after a verb is the sentence's before
// one letter alone that is the first part of the name, in each frame; a longer run of letters
// takes it in, and at the start, after "is" or after a preposition it is the letter.
TEST(SpokenAddressInASentence, ALetterWordBeforeOneLetterOfTheNameIsTheSentences) {
  expectFramed("es", {{"escribe ", ""}, {"manda ", " hoy"}, {"por favor escribe ", ", gracias"}},
               {{"a e punto garcia arroba gmail punto com", "a e.garcia@gmail.com"},
                {"a y arroba correo punto es", "a y@correo.es"},
                {"a b punto garcia arroba gmail punto com", "a b.garcia@gmail.com"},
                {"a b c arroba correo punto com", "abc@correo.com"}});
  expectFramed("es", {{"", ""}, {"mi correo es ", ""}}, {{"a e punto garcia arroba gmail punto com", "ae.garcia@gmail.com"}});
  expectFramed("fr", {{"il ", ""}, {"elle ", " hier"}}, {{"a b point martin arobase exemple point fr", "a b.martin@exemple.fr"}});
  expectFramed("fr", {{"écris à ", ""}, {"envoie-le à ", " merci"}},
               {{"a point martin arobase exemple point fr", "a.martin@exemple.fr"}, {"a b arobase exemple point fr", "ab@exemple.fr"}});
}

// Each German modal after its subject leaves the verb to the infinitive at the end: before one of
// an address the word is the name, before another the object ("ihr könnt" is left out: "ihr" is
// an object and a possessive too, and no subject alone).
TEST(SpokenAddressInASentence, EveryGermanModalLeavesTheVerbToTheInfinitive) {
  const std::pair<const char*, const char*> modals[] = {
      {"ich", "kann"},   {"du", "kannst"},  {"wir", "können"},  {"er", "konnte"},  {"sie", "konnten"},
      {"er", "könnte"},  {"sie", "könnten"}, {"er", "muss"},     {"du", "musst"},     {"wir", "müssen"}, {"er", "musste"},
      {"er", "müsste"},  {"er", "soll"},    {"du", "sollst"},   {"wir", "sollen"},   {"er", "sollte"},  {"sie", "sollten"},
      {"er", "will"},    {"du", "willst"},  {"wir", "wollen"},  {"er", "wollte"},    {"er", "darf"},    {"du", "darfst"},
      {"wir", "dürfen"}, {"ich", "möchte"}, {"wir", "möchten"}, {"ich", "werde"},    {"er", "wird"},    {"wir", "werden"},
      {"er", "würde"},   {"sie", "würden"},
  };
  for (const auto& [subject, modal] : modals) {
    const std::string before = std::string(subject) + " " + modal + " ";
    expectFramed("de", {{before.c_str(), ""}},
                 {{"anna at web punkt de schreiben", "anna@web.de schreiben"},
                  {"bücher at amazon punkt de kaufen", "bücher at amazon.de kaufen"}});
  }
}

// Two counts around a spoken colon are written with the colon between their digits, a ratio, a
// score or a clock with no hour word, in every frame; the count after it may say its leading
// zero. The "dos" and "deux" of the colon are never a digit or the minutes of the number before.
TEST(SpokenColonInASentence, CountsAroundItAreWrittenWithTheColon) {
  expectFramed("es", {{"la proporción es ", ""}, {"", "."}, {"mezcla ", " y espera"}},
               {{"tres dos puntos uno", "3:1"}, {"uno dos puntos diez", "1:10"}, {"diez dos puntos treinta", "10:30"},
                {"diez dos puntos cero cinco", "10:05"}, {"veintiuno dos puntos nueve", "21:9"},
                {"tres dos puntos más", "tres dos puntos más"}, {"veintidós puntos", "22 puntos"}});
  expectFramed("fr", {{"la proportion est ", ""}, {"", " merci"}},
               {{"trois deux points un", "3:1"}, {"dix deux points trente", "10:30"},
                {"dix deux points zéro cinq", "10:05"}, {"vingt et un deux points neuf", "21:9"}});
  expectFramed("de", {{"das verhältnis ist ", ""}, {"um ", " bitte"}},
               {{"drei doppelpunkt eins", "3:1"}, {"zehn doppelpunkt dreißig", "10:30"},
                {"zehn doppelpunkt null fünf", "10:05"}, {"einundzwanzig doppelpunkt neun", "21:9"}});
  // A French hour takes the colon before its minutes as a Spanish one does; minutes past 59, or
  // a said zero before two digits, are no minutes, and the "deux" stays the colon's.
  expectFramed("fr", {{"à ", ""}, {"rendez-vous à ", " demain"}},
               {{"dix heures deux points trente", "10 h 30"}, {"huit heures deux points zéro cinq", "8 h 05"},
                {"vingt-trois heures deux points cinquante-neuf", "23 h 59"}, {"dix heures trente", "10 h 30"},
                {"dix heures deux points soixante", "10 h : 60"}, {"huit heures deux points zéro douze", "8 h : zéro douze"}});
}

// "mil" is how French years spell "mille": before more number words it is the thousand, alone it
// stays the word.
TEST(FrenchYearInASentence, MilBeforeMoreNumberWordsIsTheThousand) {
  expectFramed("fr", {{"en ", ""}, {"né en ", " à Paris"}},
               {{"mil neuf cent quatre-vingt-dix", "1990"}, {"mil neuf cent", "1900"},
                {"mil sept cent quatre-vingt-neuf", "1789"}, {"dix-neuf cent quatre-vingt-dix", "1990"},
                {"mille neuf cent quatre-vingt-dix", "1990"}, {"mil", "mil"}});
  expectSentences({{"fr", "le mil pousse", "le mil pousse"}});
}

// A share said before a scale word, or after a count and its scale word, is a decimal count of
// the scale, never a share word before a whole scale; the scale without a share keeps its reading.
TEST(ShareOfAScaleInASentence, IsADecimalCountOfTheScale) {
  expectFramed("es", {{"", ""}, {"costó ", " en total"}, {"vinieron ", "."}},
               {{"medio millón de euros", "0,5 millones de euros"}, {"un cuarto de millón de euros", "0,25 millones de euros"},
                {"cuarto de millón", "0,25 millones"}, {"tres cuartos de millón", "0,75 millones"},
                {"millón y medio de personas", "1,5 millones de personas"},
                {"un millón y medio de personas", "1,5 millones de personas"}, {"dos millones y medio", "2,5 millones"},
                {"un millón y cuarto", "1,25 millones"}, {"medio billón", "0,5 billones"},
                {"un millón de personas", "1 millón de personas"}, {"medio kilo", "medio kilo"},
                {"dos millones y mediodía", "2 millones y mediodía"}});
  expectFramed("fr", {{"", ""}, {"il a gagné ", " en tout"}},
               {{"un quart de million", "0,25 million"}, {"un million et demi de personnes", "1,5 million de personnes"},
                {"deux millions et demi d euros", "2,5 millions d euros"}, {"un demi-million", "0,5 million"},
                {"un demi million", "0,5 million"}, {"trois quarts de milliard", "0,75 milliard"},
                {"un million et quart", "1,25 million"}, {"deux kilos et demi", "2,5 kg"},
                {"un million de personnes", "1 million de personnes"}});
  expectFramed("de", {{"", ""}, {"es kostet ", " insgesamt"}},
               {{"eine halbe million euro", "0,5 millionen euro"}, {"eine viertelmillion menschen", "0,25 millionen menschen"},
                {"eine viertel million", "0,25 millionen"}, {"eine dreiviertel milliarde", "0,75 milliarden"},
                {"eine million menschen", "1 million menschen"}});
}

// A units word and a tens word said apart are no number in any language, so an amount or a
// count said right after a units word that stays a word stays a word too, never half written;
// after a verb of costing they are a price's whole and hundredths, and a currency after them is
// the price's.
TEST(DictatedSentence, AUnitsWordBeforeATensWordIsNoNumber) {
  expectFramed("es", {{"eran ", ""}, {"dijo ", " ayer"}},
               {{"dos treinta euros", "dos treinta euros"}, {"tres cincuenta euros", "tres cincuenta euros"},
                {"dos veinte kilos", "dos veinte kilos"}, {"treinta euros", "€30"}});
  expectFramed("es", {{"cuesta ", ""}, {"me costó ", " ayer"}},
               {{"dos treinta euros", "€2,30"}, {"tres cincuenta euros", "€3,50"},
                {"dos veinte kilos", "dos veinte kilos"}, {"treinta euros", "€30"}});
  expectFramed("fr", {{"il y avait ", ""}, {"j'ai vu ", " hier"}},
               {{"trois cinquante euros", "trois cinquante euros"}, {"cinquante euros", "50 €"}});
  expectFramed("fr", {{"ça coûte ", ""}, {"j'ai payé ", " hier"}},
               {{"trois cinquante euros", "3,50 €"}, {"cinquante euros", "50 €"},
                {"soixante-dix-sept euros", "77 €"}, {"quatre-vingt-onze euros", "91 €"}, {"vingt et un euros", "21 €"}});
  expectFramed("de", {{"es waren ", ""}, {"ich sah ", " gestern"}},
               {{"drei zwanzig euro", "drei zwanzig euro"}, {"fünfzig euro", "€50"}});
  expectFramed("de", {{"das kostet ", ""}, {"ich zahlte ", " gestern"}},
               {{"drei zwanzig euro", "€3,20"}, {"dreiundzwanzig euro", "€23"}, {"fünfzig euro", "€50"}});
}

// The Swiss franc is written with its code and a blank in German and Spanish, its hundredths too,
// and the German yen with its sign; a noun "franken" with no count stays a word.
TEST(DictatedSentence, TheSwissFrancAndTheYenAreCurrencies) {
  expectFramed("de", {{"es kostet ", ""}, {"", " bitte"}},
               {{"zwanzig schweizer franken", "CHF 20"}, {"zwanzig franken", "CHF 20"}, {"ein franken", "CHF 1"},
                {"zwanzig franken fünfzig", "CHF 20,50"}, {"zwanzig schweizer franken fünfzig", "CHF 20,50"},
                {"zwanzig franken und fünfzig rappen", "CHF 20,50"}, {"zehn rappen", "CHF 0,10"},
                {"hundert rappen", "100 rappen"}, {"zwei oder drei franken", "CHF 2 oder CHF 3"},
                {"zwanzig yen", "¥20"}, {"zwanzig euro", "€20"}});
  expectFramed("es", {{"cuesta ", ""}, {"", " más o menos"}},
               {{"veinte francos suizos", "CHF 20"}, {"un franco suizo", "CHF 1"},
                {"veinte francos suizos con cincuenta céntimos", "CHF 20,50"},
                {"uno o dos francos suizos", "CHF 1 o CHF 2"}, {"mil yenes", "¥1000"}});
  expectSentences({{"de", "wir wohnen in franken", "wir wohnen in franken"}});
}

// Spanish sayings whose number counts nothing stay as said, as thanks do; "por cien" is the
// percent as "por ciento" is; a century is written in capital roman numerals.
TEST(SpanishCountsInASentence, SayingsPercentAndCenturies) {
  expectFramed("es", {{"", ""}, {"todo salió ", " ayer"}},
               {{"a las mil maravillas", "a las mil maravillas"}, {"de mil amores", "de mil amores"},
                {"mil gracias", "mil gracias"}, {"cien por cien", "100 %"}, {"cinco por cien", "5 %"},
                {"cinco por ciento", "5 %"}, {"mil personas", "1000 personas"}, {"mil veces gracias", "mil veces gracias"},
                {"te lo dije mil veces", "te lo dije mil veces"}, {"diez veces", "10 veces"},
                {"mil doscientas veces", "1200 veces"}, {"leí las mil y una noches", "leí las mil y una noches"},
                {"leí cien años de soledad", "leí cien años de soledad"},
                {"más vale pájaro en mano que ciento volando", "más vale pájaro en mano que ciento volando"}, {"cien años de guerra", "100 años de guerra"}});
  expectFramed("fr", {{"", ""}, {"je te l'ai dit ", " déjà"}},
               {{"mille fois", "mille fois"}, {"cent fois", "cent fois"}, {"dix fois", "10 fois"},
                {"trente-six chandelles", "trente-six chandelles"}, {"mille deux cents fois", "1200 fois"}});
  expectFramed("es", {{"el ", ""}, {"en el ", " hubo guerras"}},
               {{"siglo veintiuno", "siglo XXI"}, {"siglo veinte", "siglo XX"}, {"siglo quince", "siglo XV"},
                {"siglo cuatro", "siglo IV"}, {"siglo diecinueve", "siglo XIX"}});
}

// A French clock written with its "h" takes an "heures" said again after it; hours no clock holds
// before a count of minutes stay as said, while a duration alone is a measure.
TEST(FrenchTimeInASentence, HourWordsAroundAClock) {
  expectFramed("fr", {{"à ", ""}, {"rendez-vous à ", " demain"}},
               {{"huit heures et demie heures", "8 h 30"}, {"dix heures trente heures", "10 h 30"},
                {"huit heures heures", "8 h"}, {"huit heures et demie", "8 h 30"},
                {"cent heures dix", "cent heures dix"}, {"vingt-quatre heures dix", "vingt-quatre heures dix"},
                {"vingt-trois heures dix", "23 h 10"}, {"dix heures soixante", "dix heures soixante"}});
  expectSentences({{"fr", "il a travaillé cent heures", "il a travaillé 100 h"},
                   {"fr", "il a travaillé cent heures.", "il a travaillé 100 h."}});
}

// An international number said after "plus" or "más" with its country code said digit by digit
// takes as many digits for the code as the numbering plan gives it (one, two or three), in every
// frame; "plus" between numbers stays the operator.
TEST(TelephoneInASentence, ACountryCodeTakesTheDigitsItsPlanGivesIt) {
  expectFramed("de", {{"ruf ", " an"}, {"meine nummer ist ", ""}, {"", " bitte"}},
               {{"plus vier neun drei null eins zwei drei vier fünf sechs sieben", "+49 301234567"},
                {"plus vier neun eins sieben eins eins zwei drei vier fünf sechs sieben", "+49 1711234567"},
                {"plus eins zwei eins zwei fünf fünf fünf eins zwei drei vier", "+1 2125551234"},
                {"plus drei fünf eins zwei eins zwei drei vier fünf sechs", "+351 2123456"},
                {"null drei null eins zwei drei vier fünf sechs sieben", "(030) 1234567"},
                {"null acht neun eins zwei drei vier fünf sechs sieben", "(089) 1234567"},
                {"null sechs neun eins zwei drei vier fünf sechs", "(069) 123456"},
                {"null drei drei vier zwei eins zwei drei vier fünf sechs", "03342123456"}});
  expectFramed("fr", {{"appelez le ", " demain"}, {"", ""}},
               {{"plus trente-trois six douze trente-quatre cinquante-six soixante-dix-huit", "+33 6 12 34 56 78"},
                {"plus trois trois six un deux trois quatre cinq six sept huit", "+33 6 12 34 56 78"},
                {"plus quatre quatre vingt soixante-dix-neuf quarante-six zéro neuf cinquante-huit", "+44 20 79 46 09 58"},
                {"zéro six douze trente-quatre cinquante-six soixante-dix-huit", "06 12 34 56 78"}});
  expectFramed("es", {{"llama al ", " hoy"}, {"", ""}},
               {{"más tres cuatro seis uno dos tres cuatro cinco seis siete ocho", "+34-612-345-678"},
                {"más treinta y cuatro seis uno dos tres cuatro cinco seis siete ocho", "+34-612-345-678"},
                {"más uno dos uno dos cinco cinco cinco uno dos tres cuatro", "+1-212-555-1234"}});
  expectSentences({{"de", "zwei plus drei", "zwei plus drei"}});
}

// A number said in pairs, after digits said one by one or as three pairs (German: or more), is
// written in the groups it was said in, the German area code the plan tells whole, its zero said
// alone before the pair that ends it too, in every frame.
TEST(TelephoneInASentence, ANumberSaidInPairsKeepsItsGroups) {
  expectFramed("de",
               {{"ruf mich an unter ", ""}, {"meine nummer ist ", "."}, {"", " bitte"}, {"(", ")"}, {"die nummer ", " gilt"}},
               {{"null drei null zwölf vierunddreißig sechsundfünfzig", "030 12 34 56"},
                {"null drei null zwölf vierunddreißig", "030 12 34"},
                {"null eins sieben eins zwölf vierunddreißig sechsundfünfzig", "0171 12 34 56"},
                {"null eins siebzig zwölf vierunddreißig sechsundfünfzig", "0170 12 34 56"},
                {"null drei null eins zwei drei fünfundvierzig siebenundsechzig", "030 123 45 67"},
                {"null sechs zwei zwei zwölf vierunddreißig", "0622 12 34"},
                {"null drei null doppel zwei vierunddreißig sechsundfünfzig", "030 22 34 56"},
                {"eins zwei drei vierundvierzig fünfundfünfzig", "123 44 55"},
                {"zwölf vierunddreißig sechsundfünfzig", "12 34 56"},
                {"einundzwanzig zweiundzwanzig dreiundzwanzig", "21 22 23"},
                {"zwölf vierunddreißig sechsundfünfzig achtundsiebzig", "12 34 56 78"},
                // The zero of an area code said alone before the pair that ends it.
                {"null dreißig zwölf vierunddreißig sechsundfünfzig", "030 12 34 56"},
                {"null vierzig zwölf vierunddreißig sechsundfünfzig", "040 12 34 56"},
                {"null neunundsechzig zwölf vierunddreißig sechsundfünfzig", "069 12 34 56"},
                {"null neunundachtzig zwölf vierunddreißig sechsundfünfzig", "089 12 34 56"}});
  // 050 is no area code of three digits.
  expectSentences({{"de", "null fünfzig zwölf vierunddreißig sechsundfünfzig", "null 50 12 34 56"}});
  expectFramed("es", {{"llama al ", " hoy"}, {"mi número es ", "."}, {"", " por favor"}, {"(", ")"}},
               {{"doce treinta y cuatro cincuenta y seis", "12 34 56"},
                {"veintiuno veintidós veintitrés", "21 22 23"},
                {"cero tres cero doce treinta y cuatro", "030-1234"}});
}

// A letter said alone after an address's whole ending is the sentence's (an elided word or a
// pronoun the recogniser wrote so), never glued to the ending; letters before it still spell.
TEST(SpokenAddressInASentence, ALetterAfterTheWholeEndingIsTheSentences) {
  expectFramed("fr", {{"", " il vous plaît"}, {"va sur ", " est bien"}, {"le site ", " a changé"}},
               {{"w w w point exemple point fr s", "www.exemple.fr s"}, {"w w w point exemple point com c", "www.exemple.com c"},
                {"exemple point fr s", "exemple.fr s"}, {"w w w point a b c point fr", "www.abc.fr"}});
  expectFramed("de", {{"", " ist gut"}, {"die seite ", " bleibt"}},
               {{"w w w punkt beispiel punkt de s", "www.beispiel.de s"}, {"w w w punkt beispiel punkt com", "www.beispiel.com"}});
  expectSentences({{"fr", "w w w point exemple point fr s il vous plaît", "www.exemple.fr s il vous plaît"},
                   {"es", "w w w punto ejemplo punto com y ya", "www.ejemplo.com y ya"},
                   // The letter ending the sentence too.
                   {"fr", "le site est w w w point exemple point fr s", "le site est www.exemple.fr s"}});
}

// The two sides of a German score or ratio are written alike: with digits where either side is
// ten or more, as words where both are digits' words.
TEST(DictatedSentence, TheSidesOfAGermanScoreAreWrittenAlike) {
  expectFramed("de", {{"es steht ", ""}, {"bayern gewann ", " gestern"}, {"", "."}},
               {{"zehn zu neun", "10 zu 9"}, {"neun zu zehn", "9 zu 10"}, {"zehn zu null", "10 zu 0"},
                {"zwölf zu zehn", "12 zu 10"}, {"zwanzig zu fünfundzwanzig", "20 zu 25"}, {"drei zu eins", "drei zu eins"},
                {"null zu neun", "null zu neun"}});
  // An hour joined before a clock said with "uhr" shares it.
  expectFramed("de", {{"wir haben ", " geöffnet"}, {"von ", ""}},
               {{"acht bis zwölf uhr", "8 bis 12 Uhr"}, {"acht bis neun uhr", "8 bis 9 Uhr"},
                {"zehn bis zwölf uhr", "10 bis 12 Uhr"}, {"zwölf uhr", "12 Uhr"}, {"acht bis zwölf", "8 bis 12"}});
  expectSentences({{"de", "zwischen neun und zehn uhr", "zwischen 9 und 10 Uhr"}});
  // So are the counts of one Spanish or French proportion, and two Spanish hours.
  expectFramed("es", {{"", ""}, {"lo dicen ", " médicos"}},
               {{"nueve de cada diez", "9 de cada 10"}, {"tres de cada cuatro", "tres de cada cuatro"},
                {"veinte de cada cien", "20 de cada 100"}, {"diez de cada nueve", "10 de cada 9"}});
  expectFramed("es", {{"abre ", ""}, {"", " cada día"}},
               {{"entre las nueve y las diez", "entre las 9 y las 10"}, {"de las nueve a las once", "de las 9 a las 11"},
                {"entre las dos y las tres", "entre las dos y las tres"}, {"de las diez a las nueve", "de las 10 a las 9"}});
  expectFramed("fr", {{"", ""}, {"ça marche ", " environ"}},
               {{"neuf fois sur dix", "9 fois sur 10"}, {"neuf sur dix", "9 sur 10"}, {"trois sur quatre", "trois sur quatre"},
                {"vingt sur vingt", "20 sur 20"}, {"dix sur neuf", "10 sur 9"}});
}

// A half said after an amount of a currency is half its major unit, in every frame; after any
// other noun it keeps its reading. The Canadian dollar is written with its sign and "CA", and a
// German quarter clock said as two words is the clock said as one.
TEST(DictatedSentence, AHalfAfterAnAmountIsHalfItsMajorUnit) {
  expectFramed("es", {{"vale ", ""}, {"cuesta ", " más o menos"}},
               {{"dos euros y medio", "€2,50"}, {"un euro y medio", "€1,50"}, {"veinte dólares y medio", "$20,50"},
                {"dos kilos y medio", "2 1/2 kg"}, {"dos euros", "€2"}});
  expectFramed("fr", {{"ça coûte ", ""}, {"", " environ"}},
               {{"deux euros et demi", "2,50 €"}, {"un euro et demi", "1,50 €"}, {"deux ans et demi", "deux ans et demi"},
                {"deux kilos et demi", "2,5 kg"}, {"vingt dollars canadiens", "20 $ CA"}, {"vingt dollars", "20 $"}});
  expectFramed("de", {{"um ", ""}, {"wir treffen uns um ", " morgen"}},
               {{"drei viertel acht", "07:45 Uhr"}, {"dreiviertel acht", "07:45 Uhr"}, {"drei viertel neun", "08:45 Uhr"},
                {"viertel neun", "08:15 Uhr"}});
  expectSentences({{"de", "drei viertel liter", "3/4 l"}});
  // The hundredths' word said after an amount that holds them is no word of the sentence.
  expectFramed("fr", {{"ça coûte ", ""}, {"j'ai payé ", " hier"}},
               {{"deux euros cinquante centimes", "2,50 €"}, {"trois euros vingt centimes", "3,20 €"},
                {"un euro cinquante centimes", "1,50 €"}, {"deux euros et cinquante centimes", "2,50 €"},
                {"cinq centimes", "0,05 €"}});
}

// Square units, watts, volts and tonnes are written with their symbols in their own case, said as
// two words or as the one word German writes.
TEST(DictatedSentence, EveryUnitIsWrittenWithItsSymbol) {
  expectFramed("es", {{"tiene ", ""}, {"son ", " más o menos"}},
               {{"cincuenta metros cuadrados", "50 m²"}, {"un metro cuadrado", "1 m²"},
                {"diez kilómetros cuadrados", "10 km²"}, {"cien vatios", "100 W"}, {"cien kilovatios", "100 kW"},
                {"doce voltios", "12 V"}, {"diez toneladas", "10 t"}, {"una tonelada", "1 t"}, {"diez metros", "10 m"}});
  expectFramed("de", {{"es hat ", ""}, {"", " genau"}},
               {{"fünfzig quadratmeter", "50 m²"}, {"zehn quadratkilometer", "10 km²"}, {"zehn kubikmeter", "10 m³"},
                {"zehn kubikzentimeter", "10 cm³"}, {"zehn quadrat meter", "10 m²"}, {"hundert watt", "100 W"},
                {"hundert kilowatt", "100 kW"}, {"zwölf volt", "12 V"}, {"zwölf millivolt", "12 mV"},
                {"drei kilowattstunden", "3 kWh"}, {"fünfzig hertz", "50 Hz"}});
  expectFramed("fr", {{"il faut ", ""}, {"", " environ"}},
               {{"douze volts", "12 V"}, {"un volt", "1 V"}, {"cent watts", "100 W"}});
}

// A dash standing alone before a number, as a list's line opens, is the list's and stays; a
// hyphen joins number words only between their letters, and a minus typed against a word is no
// sign of a number word.
TEST(SpokenListDash, StaysBeforeTheNumberInEveryLanguage) {
  expectFramed("fr", {{"", ""}, {"liste : ", ""}, {"courses : ", " et du pain"}},
               {{"- vingt-deux pommes", "- 22 pommes"}, {"- deux cents euros", "- 200 €"}, {"– vingt-deux pommes", "– 22 pommes"},
                {"-vingt-deux pommes", "-vingt-deux pommes"}, {"vingt-deux- pommes", "vingt-deux- pommes"},
                {"- cinq pommes", "- cinq pommes"}, {"moins vingt-deux degrés", "-22 °"}});
  expectFramed("en", {{"", ""}, {"list: ", ""}}, {{"- twenty two apples", "- 22 apples"}, {"-five apples", "-five apples"}});
  expectFramed("de", {{"", ""}, {"liste: ", ""}}, {{"- zweiundzwanzig äpfel", "- 22 äpfel"}});
  expectFramed("es", {{"", ""}, {"lista: ", ""}}, {{"- veintidós manzanas", "- 22 manzanas"}});
}

}  // namespace
// After "www." a name said as two words before a dot is one label; a bare domain or an e-mail
// domain keeps its words apart, as the sentence may have said the first one.
TEST(SpokenAddressInASentence, ANameSaidAsTwoWordsAfterWwwIsOneLabel) {
  expectFramed("en", {{"my blog lives at ", " these days"}, {"visit ", ""}, {"", "."}},
               {{"w w w dot cooking tales dot net", "www.cookingtales.net"},
                {"w w w dot cooking tales dot co dot uk", "www.cookingtales.co.uk"},
                {"h t t p s colon slash slash cooking tales dot net", "https://cookingtales.net"},
                {"w w w dot tales dot net", "www.tales.net"}, {"w w w dot go pro dot com", "www.gopro.com"},
                {"w w w dot cooking tales dot net slash recipes", "www.cookingtales.net/recipes"}});
  expectFramed("en", {{"on sale today ", ""}}, {{"at best buy dot com", "at best buy.com"}});
}

// A part of a path said as one number is written in digits, joined to the address, at the end of
// the path or inside it; a part of words and digits, or a number in the host, keeps its reading.
TEST(SpokenAddressInASentence, APartOfAPathSaidAsANumberIsItsDigits) {
  expectFramed("en", {{"go to ", ""}, {"", " now"}, {"visit ", "."}},
               {{"example dot com slash two thousand twenty four slash news", "example.com/2024/news"},
                {"example dot com slash news slash two thousand twenty four", "example.com/news/2024"},
                {"example dot com slash twelve", "example.com/12"},
                {"example dot com slash one hundred and five", "example.com/105"},
                {"example dot com slash page one", "example.com/page1"},
                {"example dot com slash contact dash us", "example.com/contact-us"},
                {"example dot com slash sign dash in", "example.com/sign-in"},
                {"example dot com slash about underscore us", "example.com/about_us"},
                {"example dot com slash one two three", "example.com/123"},
                {"localhost colon eighty eighty slash twenty", "localhost:8080/20"}});
}

// "underscore" joins the words of a file name or of a host as it joins an e-mail name, a word of
// the sentence before it too; after an article a joining mark that begins the words is the
// sentence's noun, as no name begins with one.
TEST(SpokenAddressInASentence, AnUnderscoreJoinsAFileNameAndNoNameBeginsWithAMark) {
  expectFramed("en", {{"open ", " now"}, {"save it as ", ""}, {"", "."}},
               {{"report underscore final dot docx", "report_final.docx"},
                {"backup underscore two dot zip", "backup_2.zip"},
                {"report dash final dot docx", "report-final.docx"},
                {"w w w dot my underscore shop dot com", "www.my_shop.com"},
                {"anna underscore b at gmail dot com", "anna_b@gmail.com"}});
  expectFramed("en", {{"open ", ""}, {"where is ", " now"}},
               {{"my underscore notes dot txt", "my_notes.txt"},
                {"the dash notes dot txt", "the dash notes.txt"}});
}

// Each file extension beyond the everyday words names a file after a name and a dot.
TEST(SpokenAddressInASentence, EveryFileExtensionNamesAFile) {
  for (const char* extension : {"php", "ini", "cfg", "conf", "toml", "tex", "dmg", "rpm", "jar", "webm", "tgz", "bz2", "xz",
                                "ttf", "otf", "ico", "eps", "msi", "rb", "rs", "ts", "tsx", "jsx", "kt", "dll", "odg",
                                "pdf", "docx", "sh"}) {
    const std::string spoken = std::string("open index dot ") + extension + " now";
    EXPECT_EQ(normalize_sentence_with_max_span_lang(spoken, "en", 16), std::string("open index.") + extension + " now") << spoken;
  }
  expectFramed("en", {{"open ", " now"}}, {{"index dot log", "index dot log"}});
}

// A form of "be" said short after an apostrophe makes the word after it what the subject is, as
// the full form does, and so does a word of place or time after such a word: no name.
TEST(SpokenAddressInASentence, AShortFormOfBeAndAWordOfPlaceMakeNoName) {
  expectFramed("en", {{"", ""}, {"so ", " today"}, {"i think ", ", right"}},
               {{"they're cheaper at ebay dot com", "they're cheaper at ebay.com"},
                {"it's cheaper at ebay dot com", "it's cheaper at ebay.com"},
                {"she's great at reddit dot com", "she's great at reddit.com"},
                {"i'm new at github dot com", "i'm new at github.com"},
                {"we're live at twitch dot tv", "we're live at twitch.tv"},
                {"we\u2019re live at twitch dot tv", "we\u2019re live at twitch.tv"},
                {"books are cheap here at amazon dot com", "books are cheap here at amazon.com"},
                {"available now at apple dot com", "available now at apple.com"},
                {"prices are lower there at shop dot com", "prices are lower there at shop.com"},
                {"email it's anna at gmail dot com", "email it's anna@gmail.com"},
                {"tell me now at anna dot com", "tell me now@anna.com"}});
}

// A determiner alone before the first of two dots or more is the host's first label; before one
// dot, or with more words before the dot, it is the sentence's.
TEST(SpokenAddressInASentence, ADeterminerBeforeTwoDotsIsTheFirstLabel) {
  expectFramed("en", {{"log in at ", ""}, {"visit ", " today"}, {"", "."}},
               {{"my dot site dot com", "my.site.com"}, {"our dot site dot org", "our.site.org"},
                {"your dot shop dot co dot uk", "your.shop.co.uk"}, {"my dot com startup", "my dot com startup"},
                {"the dot com bubble", "the dot com bubble"}});
}

// A number after an amount's currency word is its hundredths only where it counts nothing after
// it: before a word of time, a unit, a plural, another currency, or words it reads with (a clock,
// a date, a share, digits said one by one) it is that count, in every place a sentence puts it;
// before any other word, or said with the hundredths' word, it stays the amount's.
TEST(AmountInASentence, ANumberCountingTheNextNounIsNoHundredths) {
  expectFramed("en", {{"", ""}, {"I paid ", " ago"}, {"it cost ", "."}, {"food and ", " later"}},
               {{"five dollars three days", "$5 3 days"}, {"five dollars and three days", "$5 and 3 days"},
                {"five dollars and fifty cents three days", "$5.50 3 days"}, {"five dollars three kilos", "$5 3 kilos"},
                {"five dollars three apples", "$5 3 apples"}, {"five dollars twenty five people", "$5 25 people"},
                {"five dollars three euros", "$5 3 euros"}, {"two pounds fifty three times", "2 pounds 53 times"},
                {"five dollars three o'clock", "$5 03:00"}, {"five dollars three percent", "$5 3 %"},
                {"five dollars five five five one two three four", "$5 5551234"},
                {"five dollars fifty", "$5.50"}, {"five dollars fifty each", "$5.50 each"}, {"a dollar fifty", "$1.50"},
                {"five dollars fifty bonus", "$5.50 bonus"}, {"five dollars fifty tennis fee", "$5.50 tennis fee"},
                {"five dollars fifty express fee", "$5.50 express fee"},
                // Read with three words after it the number would make a range.
                {"five dollars fifty to three dollars", "$5.50 to $3"}});
  // A price said after paying without its currency word is the same.
  expectFramed("en", {{"I paid ", ""}, {"it costs ", " now"}, {"we paid ", "."}},
               {{"twelve thirty days", "12 30 days"}, {"five fifty three apples", "5 53 apples"},
                {"twelve thirty two weeks", "12 32 weeks"}, {"five fifty", "5.50"}, {"twelve thirty", "12.30"}});
  expectFramed("de", {{"", ""}, {"ich zahlte ", " später"}, {"es kostet ", "."}, {"Brot und ", " später"}},
               {{"fünf Euro drei Tage", "€5 drei Tage"}, {"fünf euro drei tage", "€5 drei tage"},
                {"fünf Euro und drei Tage", "€5 und drei Tage"}, {"fünf Euro fünfzig Cent drei Tage", "€5,50 drei Tage"},
                {"fünf Euro zwei Kilogramm", "€5 2 kg"}, {"fünf Euro zwei Kilo", "€5 zwei Kilo"},
                {"fünf Euro zwei Stück", "€5 zwei Stück"}, {"fünf Euro drei Flaschen", "€5 drei Flaschen"},
                {"fünf Euro drei Äpfel", "€5 drei Äpfel"}, {"fünf Euro drei Autos", "€5 drei Autos"},
                {"fünf Euro drei Dollar", "€5 $3"}, {"fünf Euro drei Uhr", "€5 3 Uhr"}, {"fünf Euro drei Prozent", "€5 3 %"},
                {"fünf Euro fünfzig", "€5,50"}, {"fünf Euro fünfzig Trinkgeld", "€5,50 Trinkgeld"},
                {"fünf Euro fünfzig Miete", "€5,50 Miete"}, {"fünf Euro fünfzig Parken", "€5,50 Parken"},
                {"fünf Euro fünfzig bitte", "€5,50 bitte"}});
  expectFramed("es", {{"", ""}, {"pagué ", " después"}, {"cuesta ", "."}, {"pan y ", " después"}},
               {{"cinco euros tres días", "€5 tres días"}, {"cinco euros con tres días", "€5 con tres días"},
                {"cinco euros con cincuenta céntimos tres días", "€5,50 tres días"}, {"cinco euros tres kilos", "€5 3 kg"},
                {"cinco euros tres manzanas", "€5 tres manzanas"}, {"cinco euros tres dólares", "€5 $3"},
                {"cinco euros treinta y cinco días", "€5 35 días"}, {"cinco euros tres por ciento", "€5 3 %"},
                {"cinco euros tres de mayo", "€5 3 de mayo"},
                {"cinco euros cinco cinco cinco uno dos tres cuatro", "€5 555-1234"},
                {"cinco euros con cincuenta", "€5,50"}, {"cinco euros con treinta y cinco", "€5,35"},
                {"cinco euros con cincuenta exactos", "€5,50 exactos"}, {"cinco euros con cincuenta más", "€5,50 más"},
                {"cinco euros con cincuenta de cada uno", "€5,50 de cada uno"}});
  expectFramed("fr", {{"", ""}, {"j'ai payé ", " plus tard"}, {"ça coûte ", "."}, {"du pain et ", " plus tard"}},
               {{"cinq euros trois jours", "5 € trois jours"}, {"cinq euros et trois jours", "5 € et trois jours"},
                {"cinq euros cinquante centimes trois jours", "5,50 € trois jours"}, {"cinq euros trois kilos", "5 € 3 kg"},
                {"cinq euros trois pommes", "5 € trois pommes"}, {"cinq euros trois dollars", "5 € 3 $"},
                {"cinq euros vingt et un jours", "5 € 21 jours"}, {"cinq euros trois heures", "5 € 3 h"},
                {"cinq euros trois mai", "5 € 3 mai"}, {"cinq euros zéro six un deux trois quatre", "5 € 06 12 34"},
                {"cinq euros cinquante", "5,50 €"}, {"deux euros et cinquante", "2,50 €"},
                {"cinq euros cinquante toujours", "5,50 € toujours"}, {"cinq euros cinquante nets", "5,50 € nets"}});
}

// Two prices joined by a word go each their own way: the number before the joiner is the first
// one's hundredths, not a count that runs on past the joiner into the second ("fifty and six"),
// whether the second has its sign or is the first one's currency word alone after a number; with
// no currency word after the joiner the number there still goes on in the count.
TEST(AmountInASentence, TwoPricesJoinedByAWordAreTwoAmounts) {
  expectFramed("en", {{"", ""}, {"it cost ", " in all"}, {"we spent ", "."}},
               {{"five dollars fifty and six dollars", "$5.50 and $6"},
                {"three dollars twenty and two dollars ten", "$3.20 and $2.10"},
                {"four pounds fifty and four pounds fifty", "\u00A34.50 and \u00A34.50"},
                // The second, its currency a word alone, is written with the first one's sign.
                {"two pounds twenty and three pounds", "\u00A32.20 and \u00A33"},
                {"one pound fifty and two pounds", "\u00A31.50 and \u00A32"},
                {"five euros fifty and six euros", "\u20AC5.50 and \u20AC6"},
                {"three pounds twenty plus two pounds", "\u00A33.20 + \u00A32"},
                {"a euro fifty or two euros", "\u20AC1.50 or \u20AC2"},
                {"two bucks fifty and three bucks", "$2.50 and $3"},
                {"two pounds twenty and three pounds of flour", "\u00A32.20 and 3 pounds of flour"},
                {"five euros and six euros", "5 euros and 6 euros"},
                {"five dollars fifty or six dollars", "$5.50 or $6"},
                {"five dollars fifty and six dollars twenty", "$5.50 and $6.20"},
                {"five dollars fifty and six", "$5 50 and 6"}});
  expectFramed("es", {{"", ""}, {"pagué ", " ayer"}},
               {{"tres euros con veinte y dos euros con diez", "\u20AC3,20 y \u20AC2,10"},
                {"tres euros con veinte o dos euros", "\u20AC3,20 o \u20AC2"}});
  expectFramed("de", {{"", ""}, {"ich zahlte ", " gestern"}}, {{"fünf euro zwanzig und drei euro", "\u20AC5,20 und \u20AC3"}});
  expectFramed("fr", {{"", ""}, {"j'ai payé ", " hier"}}, {{"cinq euros vingt et trois euros", "5,20 \u20AC et 3 \u20AC"}});
}

// A mark glued after an amount ends no word: the amount keeps all its words before brackets and
// quotes, with every shape of amount, and a number after it still counts the noun after it.
TEST(AmountInASentence, AMarkAfterTheAmountKeepsItWhole) {
  expectFramed("en", {{"(", ")"}, {"[", "]"}, {"\"", "\""}, {"'", "'"}, {"", ")"}, {"(", "."}},
               {{"twenty five dollars", "$25"}, {"thirty one dollars", "$31"}, {"five hundred dollars", "$500"},
                {"two thousand dollars", "$2000"}, {"two million dollars", "$2 million"},
                {"five dollars fifty cents", "$5.50"}, {"five dollars fifty", "$5.50"},
                {"twenty five dollars three days", "$25 3 days"}});
  expectFramed("de", {{"(", ")"}, {"[", "]"}, {"\"", "\""}, {"", ")"}, {"(", "."}},
               {{"fünfundzwanzig Euro", "€25"}, {"fünfhundert Euro", "€500"}, {"fünf Euro fünfzig", "€5,50"},
                {"fünf Euro drei Tage", "€5 drei Tage"}});
}

// A count of one of a second or a minute said to ask for a moment stays as said, in each language,
// for each unit and each frame that asks: it opens the clause or follows a verb said to someone or
// its pronoun (with "just" or not), and only "please" or a mark follows. After any other word, or
// with more words of its clause, it is the count.
TEST(DictatedSentence, ACountOfOneSaidForAMomentStaysAsSaid) {
  const struct {
    const char* language;
    std::vector<std::pair<const char*, const char*>> counts;  // spoken, written as a count
    std::vector<std::pair<const char*, const char*>> moments, measures;
  } languages[] = {
      {"en", {{"one second", "1 second"}, {"one minute", "1 minute"}},
       {{"", ""}, {"", " please"}, {"wait ", "."}, {"give me ", ""}, {"wait just ", ""}},
       {{"it took ", "."}, {"", " left"}, {"in ", ""}, {"it took just ", ""}}},
      {"es", {{"un segundo", "1 s"}, {"un minuto", "1 min"}},
       {{"dame ", ""}, {"espera ", " por favor"}, {"", "."}, {"espérame solo ", ""}},
       {{"tardó ", ""}, {"falta ", " para el final"}, {"en ", ""}}},
      {"fr", {{"une seconde", "1 s"}, {"une minute", "1 min"}},
       {{"attends ", ""}, {"", " s'il te plaît"}, {"attendez juste ", "."}},
       {{"il reste ", ""}, {"en ", ""}, {"ça prend ", " de plus"}}},
      {"de", {{"eine sekunde", "1 s"}, {"eine minute", "1 min"}},
       {{"warte ", ""}, {"", " bitte"}, {"gib mir ", ""}, {"warte mal kurz ", ""}},
       {{"es dauert ", ""}, {"es dauerte nur ", "."}}},
  };
  for (const auto& language : languages) {
    for (const auto& [spoken, written] : language.counts) {
      for (const auto& [before, after] : language.moments) {
        const std::string text = std::string(before) + spoken + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language.language, 16), text) << text;
      }
      for (const auto& [before, after] : language.measures) {
        const std::string text = std::string(before) + spoken + after;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language.language, 16), std::string(before) + written + after) << text;
      }
    }
  }
}

// Spanish and French "second" after a count of one and before a noun is the ordinal of that noun;
// before a function word, an adverb or a verb it is the unit.
TEST(DictatedSentence, ASecondBeforeItsNounIsTheOrdinal) {
  for (const auto& [language, ordinals, measures] :
       {std::tuple<const char*, std::vector<const char*>, std::vector<std::pair<const char*, const char*>>>{
            "es", {"un segundo plato", "un segundo intento", "una segunda oportunidad", "tomó un segundo café"},
            {{"un segundo más", "1 s más"}, {"un segundo de silencio", "1 s de silencio"}, {"tardó un segundo en llegar", "tardó 1 s en llegar"},
             {"solo un segundo después", "solo 1 s después"}}},
        {"fr", {"une seconde chance", "une seconde fois", "une seconde vie"},
         {{"une seconde après", "1 s après"}, {"une seconde de silence", "1 s de silence"}, {"pendant une seconde il hésita", "pendant 1 s il hésita"}}}}) {
    for (const char* ordinal : ordinals) EXPECT_EQ(normalize_sentence_with_max_span_lang(ordinal, language, 16), ordinal) << ordinal;
    // The article before an ordinal read alone is no number of it.
    if (std::string(language) == "fr") {
      expectSentences({{"fr", "un second", "un 2\u1D48"}, {"fr", "c'est une première.", "c'est une 1\u02B3\u1D49."},
                       {"fr", "un premier", "un 1\u1D49\u02B3"}, {"fr", "le second", "le 2\u1D48"}});
    }
    for (const auto& [spoken, written] : measures) {
      EXPECT_EQ(normalize_sentence_with_max_span_lang(spoken, language, 16), written) << spoken;
    }
  }
}

// A saying whose number words count nothing stays as said in every frame; the same numbers beside
// a noun they count, or with words after a saying that must end its clause, count.
TEST(DictatedSentence, ASayingOfNumbersStaysAsSaid) {
  const std::pair<const char*, const char*> frames[] = {{"", ""}, {"", "."}, {"alors ", ", bon"}};
  for (const char* said : {"faire les quatre cents coups", "premier arrivé premier servi", "il était moins une",
                           "il s'est mis sur son trente et un", "mets-toi sur ton trente et un", "il fait les cent pas",
                           "il vient tous les trente-six du mois", "un de perdu dix de retrouvés"}) {
    for (const auto& [before, after] : frames) {
      const std::string text = std::string(before) + said + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "fr", 16), text) << text;
    }
  }
  for (const char* said : {"in null komma nichts", "er ist auf hundert", "er ist auf hundertachtzig"}) {
    for (const auto& [before, after] : {std::pair<const char*, const char*>{"", ""}, {"", "."}, {"ja, ", "!"}}) {
      const std::string text = std::string(before) + said + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), text) << text;
    }
  }
  expectSentences({{"fr", "quatre cents coups de feu", "400 coups de feu"}, {"fr", "moins une heure", "-1 h"},
                   {"fr", "sur trente et un jours", "sur 31 jours"}, {"fr", "il a son trente et un", "il a son 31"},
                   {"de", "auf hundert euro", "auf €100"}, {"de", "null komma fünf", "0,5"}});
}

// French "moins" and Spanish "menos" after the words of "at least" and "more or less" are no minus:
// each phrase before each amount keeps the amount positive; alone before a number they are.
TEST(DictatedSentence, LeastOrLessIsNoMinus) {
  const struct {
    const char* language;
    std::vector<const char*> phrases;
    std::vector<std::pair<const char*, const char*>> amounts, minus;
  } languages[] = {
      {"fr", {"il faut au moins ", "du moins ", "plus ou moins ", "tout au moins "},
       {{"vingt euros", "20 \u20AC"}, {"deux kilos", "2 kg"}, {"cinquante ans", "50 ans"}},
       {{"moins trois degrés", "-3 \u00B0"}, {"il fait moins cinq", "il fait -5"}, {"il est moins cinq", "il est moins cinq"},
        {"il était moins dix", "il était moins dix"}}},
      {"es", {"al menos ", "por lo menos ", "más o menos ", "cuando menos "},
       {{"veinte euros", "\u20AC20"}, {"dos kilos", "2 kg"}, {"cincuenta años", "50 años"}},
       {{"menos cinco grados", "-5 \u00B0"}, {"son las cinco menos diez", "son las 4:50"}}},
  };
  for (const auto& language : languages) {
    for (const char* phrase : language.phrases) {
      for (const auto& [spoken, written] : language.amounts) {
        const std::string text = std::string(phrase) + spoken;
        EXPECT_EQ(normalize_sentence_with_max_span_lang(text, language.language, 16), std::string(phrase) + written) << text;
      }
    }
    for (const auto& [spoken, written] : language.minus) {
      EXPECT_EQ(normalize_sentence_with_max_span_lang(spoken, language.language, 16), written) << spoken;
    }
  }
}

// English and German "minus" after a noun, a quantifier, "plus" or "plus or" is the word, no sign;
// at the clause's start, after a verb, a form of "be", a preposition, a word of about it or "or"
// after another word is the sign, and between numbers the operator.
TEST(DictatedSentence, MinusAfterANounOrPlusIsNoSign) {
  expectSentences({{"en", "plus or minus two degrees", "plus or minus 2 degrees"},
                   {"en", "the total minus two dollars", "the total minus $2"},
                   {"en", "that's ten dollars minus two dollars", "that's $10 minus $2"},
                   {"en", "it was minus five last night", "it was -5 last night"},
                   {"en", "it dropped to minus five", "it dropped to -5"},
                   {"en", "it's minus five outside", "it's -5 outside"},
                   {"en", "around minus five", "around -5"},
                   {"en", "minus five degrees", "-5 degrees"},
                   {"en", "ten minus two is eight", "10 - 2 is 8"},
                   {"de", "plus minus zwei grad", "plus minus zwei grad"},
                   {"de", "plus oder minus zwei grad", "plus oder minus zwei grad"},
                   {"de", "alle minus zwei leute", "alle minus zwei leute"},
                   {"de", "es sind minus drei grad draußen", "es sind -3 grad draußen"},
                   {"de", "bei minus fünf grad", "bei -5 grad"},
                   {"de", "die temperatur ist minus fünf grad", "die temperatur ist -5 grad"},
                   {"de", "zehn minus zwei", "10 - 2"},
                   {"en", "it was two or minus three degrees", "it was 2 or -3 degrees"},
                   {"en", "either five or minus five", "either 5 or -5"},
                   {"de", "es sind zwei oder minus drei grad", "es sind zwei oder -3 grad"}});
}

// German "Pfund" is the pound sterling only where a word of its clause asks for money, before or
// after it; otherwise it is the weight and stays as said.
TEST(AmountInASentence, AGermanPoundIsMoneyOnlyWithAWordOfMoney) {
  const std::pair<const char*, const char*> amounts[] = {{"ein pfund", "£1"}, {"zwei pfund", "£2"}, {"fünfzig pfund", "£50"}};
  for (const auto& [spoken, written] : amounts) {
    for (const auto& [before, after] : {std::pair<const char*, const char*>{"", " mehl"}, {"ich will ", " abnehmen"},
                                        {"er wiegt ", " mehr"}, {"", ""}, {"kauf ", " hackfleisch. das kostet nichts"}}) {
      const std::string text = std::string(before) + spoken + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), text) << text;
    }
    for (const auto& [before, after] : {std::pair<const char*, const char*>{"das kostet ", ""}, {"ich habe ", " bezahlt"},
                                        {"der preis ist ", ""}, {"er schuldet mir ", ""}}) {
      const std::string text = std::string(before) + spoken + after;
      EXPECT_EQ(normalize_sentence_with_max_span_lang(text, "de", 16), std::string(before) + written + after) << text;
    }
  }
  EXPECT_EQ(normalize_sentence_with_max_span_lang("zwei pfund und zwanzig pence", "de", 16), "£2,20");
}

// Before a German noun whose ending tells no plural ("-e", "-er", or any ending dictated in lower
// case) a number of one to nine after an amount's currency word counts the noun; from ten up it is
// the amount's hundredths, as a fee's are ("fünf Euro fünfzig Miete"). Adverbs, verbs and
// infinitives of those endings count nothing.
TEST(AmountInASentence, ASmallCountBeforeAGermanPluralIsNoHundredths) {
  expectFramed("de", {{"", ""}, {"ich zahlte ", " später"}, {"Brot und ", "."}},
               {{"fünf Euro zwei Kinder", "€5 zwei Kinder"}, {"fünf Euro zwei Bücher", "€5 zwei Bücher"},
                {"fünf Euro zwei Leute", "€5 zwei Leute"}, {"fünf Euro neun Kinder", "€5 neun Kinder"},
                {"fünf euro zwei äpfel", "€5 zwei äpfel"}, {"zehn euro drei bücher", "€10 drei bücher"},
                {"fünf euro zwei leute", "€5 zwei leute"}, {"fünf euro zwei flaschen", "€5 zwei flaschen"},
                {"fünf Euro zehn Kinder", "€5,10 Kinder"}, {"fünf Euro fünfzig Miete", "€5,50 Miete"},
                {"fünf Euro zwanzig Steuer", "€5,20 Steuer"}, {"fünf euro zwanzig miete", "€5,20 miete"},
                {"fünf euro zwei wieder", "€5,02 wieder"}, {"fünf euro zwei essen", "€5,02 essen"}});
}

// A German verb's particle said last in the clause is no part of the reading before it, though
// "ein" is a number word too: in a clock, an amount, a count and a measure, each particle; before a
// number word "ein" goes on in the number, and at the start of a reading it is one.
TEST(GermanParticleInASentence, AParticleAfterAReadingEndsIt) {
  expectFramed("de", {{"stell den wecker auf ", ""}, {"zahl ", "."}, {"tippe ", " und warte"}},
               {{"sieben uhr ein", "7 Uhr ein"}, {"sieben uhr an", "7 Uhr an"}, {"hundert euro ein", "€100 ein"},
                {"hundert euro auf", "€100 auf"}, {"zwölf ein", "12 ein"}, {"zweihundert aus", "200 aus"},
                {"zwölf zu", "12 zu"}, {"zwölf vor", "12 vor"}, {"zwanzig kilogramm ein", "20 kg ein"},
                {"hundert euro ein Kind", "€100 ein Kind"}, {"hundert euro ein und zwanzig", "€100,21"},
                {"ein euro", "€1"}});
}


// Two counts said as an estimate are two numbers before what they count, whatever it is: a noun,
// a noun after "more", "other" or an adjective, a unit or a currency (each amount then written
// with its currency, as a list of amounts is), in every language that says them so; a year's
// halves before no such word stay the year.
TEST(SpokenEstimate, TwoCountsBeforeWhatTheyCountAreTwoNumbers) {
  expectFramed("en", {{"", ""}, {"we need ", " today"}, {"about ", " or so"}},
               {{"two three more chairs", "2, 3 more chairs"}, {"two three other chairs", "2, 3 other chairs"},
                {"five six extra people", "5, 6 extra people"}, {"two three big boxes", "2, 3 big boxes"},
                {"four five dollars", "$4, $5"}, {"twenty thirty dollars", "$20, $30"}, {"ten fifteen euros", "10, 15 euros"},
                {"twenty twenty five years old", "20, 25 years old"},
                {"twenty twenty five years", "20, 25 years"}, {"five ten kilometers", "5, 10 km"},
                {"two three miles per hour", "2, 3 mph"}});
  // After a verb of paying too, where two counts would otherwise be a price and its cents.
  expectFramed("en", {{"it costs ", ""}, {"we paid ", " each"}},
               {{"ten fifteen euros", "10, 15 euros"}, {"five ten kilometers", "5, 10 km"}, {"twenty thirty dollars", "$20, $30"},
                {"two three days", "2, 3 days"}});
  expectFramed("en", {{"it costs ", ""}}, {{"ten fifteen", "10.15"}, {"twelve thirty days", "12 30 days"}});
  // No estimate: a year's halves, a step too large or the wrong way, a run of numbers.
  expectFramed("en", {{"", ""}, {"in ", ""}, {"it was ", " again"}},
               {{"twenty twenty five", "2025"}, {"nineteen ninety", "1990"}});
  expectFramed("en", {{"", ""}, {"it costs ", " or so"}},
               {{"four nine dollars", "$49"}, {"twenty one people", "21 people"}, {"two one more chairs", "21 more chairs"},
                {"twenty fifty dollars", "$2050"}});
  expectFramed("de", {{"so ", ""}, {"es kostet ", " oder so"}},
               {{"zwanzig dreißig euro", "€20, €30"}, {"zehn fünfzehn euro", "€10, €15"}, {"zwanzig dreißig leute", "20, 30 leute"}});
  expectFramed("es", {{"unos ", ""}, {"cuesta ", " más o menos"}},
               {{"veinte treinta euros", "€20, €30"}, {"diez quince euros", "€10, €15"}, {"veinte treinta días", "20, 30 días"}});
  expectFramed("fr", {{"", ""}, {"ça coûte ", " environ"}}, {{"vingt trente euros", "20 €, 30 €"}});
}

// A count said before a number and a unit in the singular that describe a noun counts that noun:
// the unit of time, of money or the currency makes a compound of the number ("two three year old
// kids", "two twenty dollar bills"). In the plural the unit is counted by the pair itself.
TEST(SpokenEstimate, ACountBeforeANumberAndAUnitInTheSingularCountsTheNoun) {
  expectFramed("en", {{"", ""}, {"give me ", " please"}, {"she has ", " now"}},
               {{"two twenty dollar bills", "2 $20 bills"}, {"three five dollar bills", "3 $5 bills"},
                {"eleven twenty dollar bills", "11 $20 bills"}, {"three fifty dollar bills", "3 $50 bills"},
                {"twelve fifty cent coins", "12 50 cent coins"}, {"two five year olds", "2 5 year olds"},
                {"four five gallon jugs", "4 5 gallon jugs"}, {"five twenty pound bags", "5 20 pound bags"},
                {"two ten pound notes", "2 10 pound notes"}, {"six ten kilogram sacks", "6 10 kg sacks"},
                {"two three year old kids", "2 3 year old kids"}, {"four ten dollar notes", "4 $10 notes"}});
  expectFramed("en", {{"", ""}, {"give me ", " please"}},
               {{"two twenty dollars", "$220"}, {"four fifty dollars", "$450"}, {"twenty dollar bills", "$20 bills"}});
}

// Any noun joins a second count of one word into a compound the first counts: in the plural the
// compound itself, in the singular before the noun it describes. Where the pair is one number (a
// tens word and a digit, a scale word), a year's halves, a run of digits, a clock after a time
// word or an estimate's step before a plural, it keeps that reading.
TEST(SpokenEstimate, ACountBeforeANumberAndANounCountsTheCompound) {
  expectFramed("en", {{"", ""}, {"grab ", " please"}, {"we need ", " for the party"}},
               {{"two six packs", "2 6 packs"}, {"six twelve packs", "6 12 packs"}, {"three ten packs", "3 10 packs"},
                {"nine twelve packs", "9 12 packs"}, {"three five acre lots", "3 5 acre lots"},
                {"two ten page essays", "2 10 page essays"}, {"four three bedroom houses", "4 3 bedroom houses"},
                {"two three course meals", "2 3 course meals"}, {"four five star reviews", "4 5 star reviews"},
                {"five six string guitars", "5 6 string guitars"}, {"two three big boxes", "2, 3 big boxes"},
                {"two three packs", "2, 3 packs"}, {"twenty five packs", "25 packs"}, {"thirty four packs", "34 packs"},
                {"two hundred packs", "200 packs"}, {"one two three packs", "123 packs"},
                {"nineteen ninety packs", "1990 packs"}, {"ten twelve packs", "10:12 packs"}});
  expectFramed("en", {{"the train leaves ", ""}, {"", " packs"}},
               {{"at six twelve", "at 06:12"}, {"until three ten", "until 03:10"}});
  // A pair an hour and its minutes could say makes a compound with a noun of one alone.
  expectFramed("en", {{"", " for me"}, {"i think ", " for us"}},
               {{"six twelve works", "06:12 works"}, {"nine fifteen works", "09:15 works"}, {"two six works", "2 6 works"},
                {"one fifteen pages", "1 15 pages"}});
}

// The two bounds of a range of days are written in one form in German, Spanish and French: a day
// said alone after a day and its month is a day of that month, for every joiner; a day before the
// month keeps the form the date gives both. A number that counts the noun after it is no day.
TEST(SpokenDayRange, BothBoundsOfARangeOfDaysAreWrittenAlike) {
  expectFramed("de", {{"", ""}, {"wir sind ", " weg"}},
               {{"vom ersten mai bis zum dritten", "vom 1. Mai bis zum 3."},
                {"vom zehnten juni bis zwölften", "vom 10. Jun. bis 12."},
                {"zwischen dem ersten mai und dem dritten", "zwischen dem 1. Mai und dem 3."},
                {"vom ersten bis zum dritten mai", "vom 1. bis zum 3. Mai"}});
  expectFramed("es", {{"", ""}, {"estamos fuera ", " por las vacaciones"}},
               {{"del uno de mayo al tres", "del 1 de mayo al 3"}, {"del diez de junio hasta el doce", "del 10 de junio hasta el 12"},
                {"entre el uno de mayo y el tres", "entre el 1 de mayo y el 3"},
                {"del uno al tres de mayo", "del 1 al 3 de mayo"}});
  expectFramed("fr", {{"", ""}, {"nous partons ", " en vacances"}},
               {{"du premier mai au trois", "du 1ᵉʳ mai au 3"}, {"du dix juin au douze", "du 10 juin au 12"},
                {"entre le premier mai et le trois", "entre le 1ᵉʳ mai et le 3"},
                {"du premier au trois mai", "du 1ᵉʳ au 3 mai"}});
  // Every joiner, alone or with a day's article or preposition after it; another word joins no days.
  expectFramed("de", {{"", ""}, {"wir sind ", " weg"}},
               {{"am ersten mai und am dritten", "am 1. Mai und am 3."}, {"am ersten mai oder am dritten", "am 1. Mai oder am 3."},
                {"am ersten mai und dritten", "am 1. Mai und 3."}, {"vom ersten mai bis am dritten", "vom 1. Mai bis am 3."},
                {"am ersten mai mit dem dritten", "am 1. Mai mit dem dritten"}, {"am ersten mai und im dritten", "am 1. Mai und im dritten"}});
  expectFramed("es", {{"", ""}}, {{"el uno de mayo o el tres", "el 1 de mayo o el 3"}, {"del uno de mayo hasta tres", "del 1 de mayo hasta 3"}});
  expectFramed("fr", {{"", ""}}, {{"le premier mai ou le trois", "le 1ᵉʳ mai ou le 3"}, {"le premier mai et trois", "le 1ᵉʳ mai et 3"}});
  expectFramed("es", {{"", ""}}, {{"el uno de mayo y dos amigos", "el 1 de mayo y dos amigos"}});
  expectFramed("fr", {{"", ""}}, {{"le premier mai et deux amis", "le 1ᵉʳ mai et deux amis"}});
  expectFramed("de", {{"", ""}}, {{"am ersten mai und zwei Kinder", "am 1. Mai und zwei Kinder"}});
}


// A French rank word in a fixed phrase, in each of its forms, names no place in an order and
// stays as said in every frame; the same word before another noun is the rank.
TEST(SpokenOrdinal, AFrenchRankWordInAFixedPhraseStaysAWord) {
  const std::vector<Form> phrases = {
      {"le premier ministre", "le premier ministre"}, {"la première ministre", "la première ministre"},
      {"la première fois", "la première fois"},       {"au premier abord", "au premier abord"},
      {"en premier lieu", "en premier lieu"},         {"en second lieu", "en second lieu"},
      {"du premier coup", "du premier coup"},         {"de seconde main", "de seconde main"},
      {"de première main", "de première main"},       {"le second degré", "le second degré"},
      {"au premier degré", "au premier degré"},       {"les premiers secours", "les premiers secours"},
      {"les premiers soins", "les premiers soins"},   {"à première vue", "à première vue"},
      {"au premier plan", "au premier plan"},         {"au second plan", "au second plan"},
      {"une seconde nature", "une seconde nature"},   {"un second souffle", "un second souffle"},
      {"sa seconde nature", "sa seconde nature"},
      {"le premier venu", "le premier venu"},         {"de premier ordre", "de premier ordre"},
      {"de première nécessité", "de première nécessité"}, {"en première ligne", "en première ligne"},
      // A rank before another noun, or without the phrase's word before it.
      {"au premier étage", "au 1ᵉʳ étage"},           {"la troisième fois", "la 3ᵉ fois"},
      {"le deuxième lieu", "le 2ᵉ lieu"},             {"le premier mai", "le 1ᵉʳ mai"},
      {"au premier lieu", "au 1ᵉʳ lieu"},             {"les premières places", "les 1ʳᵉˢ places"}};
  expectFramed("fr", {{"", ""}, {"c'est ", " que je viens"}, {"alors ", "."}}, phrases);
}

// The one-character ellipsis, the Spanish opening marks, the em dash and the "’" that closes a
// quote opened words before glued to a word are marks of their own in every language: the
// expression beside them is read whole.
TEST(DictatedSentence, AnEllipsisAnOpeningMarkOrAnEmDashGluedToAWordIsAMark) {
  expectFramed("de", {{"", "…"}, {"—", "— oder"}}, {{"das kostet drei euro fünfzig", "das kostet €3,50"}});
  expectFramed("fr", {{"", "…"}, {"—", "—"}}, {{"ça coûte trois euros cinquante", "ça coûte 3,50 €"}});
  expectFramed("es", {{"¿", "?"}, {"¡", "!"}, {"", "…"}},
               {{"mil novecientos noventa y nueve", "1999"}, {"tres coma cinco", "3,5"}, {"cinco euros", "€5"},
                {"ana arroba correo punto es", "ana@correo.es"}});
  expectFramed("en", {{"it cost—", "—i think"}, {"", "… i think"}, {"it was ‘", "’"}},
               {{"five dollars", "$5"}, {"twenty percent", "20 %"}});
  expectFramed("de", {{"er sagte ‘", "’"}}, {{"fünf euro", "€5"}});
}

// A comma opens no expression: what follows it reads as it reads alone, in every language.
TEST(DictatedSentence, AnExpressionAfterACommaReadsAsAlone) {
  expectFramed("es", {{"sí, ", ""}, {"vale, ", "."}}, {{"veinte por ciento", "20 %"}, {"diez euros", "€10"}, {"tres coma cinco", "3,5"}});
  expectFramed("de", {{"ja, ", ""}}, {{"zehn euro", "€10"}, {"zwanzig prozent", "20 %"}});
  expectFramed("fr", {{"oui, ", ""}}, {{"dix euros", "10 €"}, {"vingt pour cent", "20 %"}});
}

// A French rank word after the noun it describes, after a count of the first ones or after "en"
// with no noun is no rank and stays a word; after a determiner, a preposition or a copula it is.
TEST(SpokenOrdinal, AFrenchRankWordAfterItsNounOrACountRanksNothing) {
  expectFramed("fr", {{"", ""}, {"alors ", "."}},
               {{"des matières premières", "des matières premières"}, {"un nombre premier", "un nombre premier"},
                {"il passe en premier", "il passe en premier"}, {"les deux premiers", "les deux premiers"},
                {"les trois premières places", "les trois premières places"}, {"les vingt premiers", "les 20 premiers"},
                {"un problème de second ordre", "un problème de second ordre"}, {"la première dame", "la première dame"},
                {"un premier pas", "un premier pas"}, {"à la première occasion", "à la première occasion"},
                {"au premier étage", "au 1ᵉʳ étage"}, {"il est premier", "il est 1ᵉʳ"}, {"c'est le premier", "c'est le 1ᵉʳ"},
                {"le tout premier jour", "le tout 1ᵉʳ jour"}, {"en premier étage", "en 1ᵉʳ étage"},
                {"le vingt et unième", "le 21ᵉ"}});
}

// A count of the equal parts of a whole ("two halves", "four quarters") is no fraction of one
// whole: it stays as said in every language and frame; a true share is still the fraction.
TEST(SpokenFraction, ACountOfEqualPartsStaysAsSaid) {
  expectFramed("en", {{"", ""}, {"the game has ", ""}, {"cut it into ", " please"}},
               {{"two halves", "two halves"}, {"four quarters", "four quarters"}, {"three thirds", "three thirds"},
                {"three quarters", "3/4"}, {"two thirds", "2/3"}, {"one half", "1/2"}});
  expectFramed("fr", {{"coupez en ", ""}}, {{"quatre quarts", "quatre quarts"}});
  expectFramed("de", {{"", ""}}, {{"vier viertel", "vier viertel"}});
  expectFramed("es", {{"", ""}}, {{"cuatro cuartos", "cuatro cuartos"}});
}

// A mark glued to the first or the last word of an expression is no part of it: the ellipsis sign
// as three dots, an em dash glued on both sides, the Spanish opening marks as the closing ones, at a
// sentence's start or end and before more words, in every language.
TEST(DictatedSentence, AMarkGluedToAnExpressionIsNoPartOfIt) {
  const auto ends = {Frame{"", "\u2026"}, Frame{"", "..."}, Frame{"", "\u2026 ok"}, Frame{"so ", "\u2026"},
                    Frame{"so\u2014", "\u2014ok"}};
  expectFramed("en", ends, {{"five dollars", "$5"}, {"three pounds fifty", "\u00A33.50"}, {"nineteen ninety nine", "1999"}});
  expectFramed("de", ends, {{"drei euro fünfzig", "\u20AC3,50"}, {"zwanzig prozent", "20 %"}});
  expectFramed("fr", ends, {{"trois euros cinquante", "3,50 \u20AC"}, {"vingt pour cent", "20 %"}});
  expectFramed("es", ends, {{"tres euros con cincuenta", "\u20AC3,50"}, {"veinte por ciento", "20 %"}});
  expectFramed("hi", {Frame{"", "\u2026"}, Frame{"", "\u0964"}}, {{"साढ़े सात बजे", "७:३०"}, {"पाँच सौ रुपये", "₹५००"}});
  expectFramed("es", {Frame{"\u00BF", "?"}, Frame{"\u00A1", "!"}, Frame{"y \u00BF", "?"}},
               {{"mil novecientos noventa y nueve", "1999"}, {"tres coma cinco", "3,5"}, {"tres euros con cincuenta", "\u20AC3,50"},
                {"veinte por ciento", "20 %"}, {"w w w punto marca punto com", "www.marca.com"}, {"las siete y media", "las 7:30"},
                {"ana arroba correo punto es", "ana@correo.es"}, {"dos tercios", "2/3"}});
}

}  // namespace textnorm
