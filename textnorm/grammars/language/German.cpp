#include "textnorm/grammars/language/Languages.h"

namespace textnorm::grammars::lang {
namespace {

// The bases German adjectives have before the "-er" of their comparative, from Debian's German
// dictionary, less those whose forms are a verb's too (tools/make_de_compared_adjectives.py).
const char* const kComparedAdjectives[] = {
#include "textnorm/grammars/language/GermanComparedAdjectives.inc"
};

const char* const kUnits[] = {"", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn",
                              "elf", "zwölf", "dreizehn", "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
const char* const kTens[] = {"", "", "zwanzig", "dreißig", "vierzig", "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};

// 1 to 99; a final one is "eins" only where the number ends, "ein" before a scale word.
std::string belowHundred(unsigned v, bool last) {
  if (v == 1) return last ? "eins" : "ein";
  if (v < 20) return kUnits[v];
  const unsigned ones = v % 10;
  if (ones == 0) return kTens[v / 10];
  return std::string(ones == 1 ? "ein" : kUnits[ones]) + "und" + kTens[v / 10];
}

std::string group(unsigned v, bool last) {
  const unsigned hundreds = v / 100, rest = v % 100;
  std::string out;
  if (hundreds) out = std::string(hundreds == 1 ? "ein" : kUnits[hundreds]) + "hundert";
  if (rest) out += belowHundred(rest, last);
  return out;
}

std::string ordinal(unsigned v) {
  static const char* const kIrregular[] = {"", "erste", "zweite", "dritte", "vierte", "fünfte", "sechste", "siebte", "achte"};
  if (v <= 8) return kIrregular[v];
  std::string cardinal = group(v, true);
  if (cardinal.size() >= 4 && cardinal.compare(cardinal.size() - 4, 4, "eins") == 0) cardinal.erase(cardinal.size() - 1);
  return cardinal + (v < 20 ? "te" : "ste");
}

}  // namespace

Language german() {
  Language l;
  l.code = "de";
  l.ratioWord = "zu";
  l.rangeJoin = "bis";
  l.numbering.widths = {3, 3, 3, 3, 3};
  l.numbering.zero = "null";
  // Below a million the number is one word; "Million" and the larger scales stand apart.
  l.numbering.block = [](unsigned v, std::size_t index, const Above& above) {
    const std::string join = !above.any || above.index == 1 ? "" : " ";
    static const char* const kOne[] = {"", "", "eine Million", "eine Milliarde", "eine Billion"};
    static const char* const kMany[] = {"", "", " Millionen", " Milliarden", " Billionen"};
    if (index == 0) return join + group(v, true);
    if (index == 1) return join + group(v, false) + "tausend";
    return join + (v == 1 ? std::string(kOne[index]) : group(v, false) + kMany[index]);
  };
  l.one = "ein";
  // "eine Stunde", "ein Tag", "ein Jahr": one before a noun takes its gender, told from the
  // endings German grammars give as feminine ("-e", "-ung", "-heit", "-keit", "-schaft", "-ion",
  // "-tät", "-ik", "-ur", "-enz", "-anz", "-ei", "-in", "-a") and the exceptions they name: the
  // weak masculines and the neuters in "-e", and the masculines and neuters of the other endings;
  // and the feminines of no such ending: women ("Mutter", "Tochter") and the feminines in "-er".
  l.counted.masculine = {{"eins", "ein"}};
  l.counted.feminine = {{"eins", "eine"}};
  l.counted.capitalNouns = true;
  l.counted.compounds = true;
  // A present participle made a noun ("Studierende", "Reisende", "Vorsitzende") is a woman after
  // "eine", as every such noun in "-e" ("Angestellte"), though it ends like a compound of "Ende";
  // the compounds of "Ende" are listed.
  l.counted.feminineEndings = {"e", "ung", "heit", "keit", "schaft", "ion", "tät", "ik", "ur", "enz", "anz", "ei", "in", "itis", "thek",
                               "a", "ende", "unft"};
  l.counted.masculineEndings = {"ein", "ee"};
  l.counted.masculineNouns = {
      // masculine in "-e"
      "Name", "Buchstabe", "Gedanke", "Glaube", "Friede", "Funke", "Wille", "Same", "Käse", "Junge", "Kunde", "Kollege",
      "Löwe", "Affe", "Hase", "Neffe", "Experte", "Zeuge", "Bote", "Franzose", "Russe", "Pole", "Türke", "Grieche",
      "Schwede", "Däne", "Jude", "Riese", "Rabe", "Drache", "Laie", "Sklave", "Biologe", "Psychologe", "Kommilitone",
      "Komplize", "Erbe",
      // neuter in "-e"
      "Auge", "Ende", "Interesse", "Finale", "Image", "Gebäude", "Gebirge", "Gemüse", "Getreide", "Gelände", "Gemälde",
      "Gewebe", "Zuhause", "Byte", "Kilobyte", "Megabyte", "Gigabyte", "Terabyte",
      // nouns whose plural in "-en" is no feminine's ("vor 1 oder 2 Jahren")
      "Jahr", "Tag", "Monat", "Hund", "Freund", "Mensch", "Stück", "Wort", "Schritt", "Spiel", "Bett", "Ohr", "Staat",
      "Schmerz", "Student", "Patient", "Doktor", "Professor", "Motor", "Autor",
      // weak masculines of one syllable, whose plural in "-en" ends as a feminine's ("Helden")
      "Held", "Bär", "Prinz", "Graf", "Fürst", "Herr", "Narr", "Christ", "Fink", "Hirt", "Spatz", "Zar", "Bub", "Lump",
      // weak masculines in "-e"
      "Ochse", "Knabe", "Bursche", "Gatte", "Genosse", "Lotse", "Matrose", "Schurke", "Gefährte", "Insasse", "Falke",
      "Bulle", "Geselle", "Gehilfe", "Nachkomme", "Hirte", "Bube",
      // compounds of "Ende"
      "Wochenende", "Lebensende", "Jahresende", "Monatsende", "Tagesende", "Kriegsende", "Schuljahresende", "Semesterende",
      "Arbeitsende", "Dienstende", "Schichtende", "Saisonende", "Ortsende", "Dorfende", "Straßenende", "Kabelende",
      "Weltende", "Tischende", "Spielende", "Schulende", "Jahrtausendende", "Jahrhundertende",
      // the other endings
      "Sprung", "Schwung", "Ursprung", "Aufschwung", "Stadion", "Spion", "Skorpion", "Champion", "Lampion", "Katholik",
      "Pazifik", "Atlantik", "Mosaik", "Abitur", "Futur", "Flur", "Schwur", "Azur", "Tanz", "Kranz", "Schwanz", "Glanz",
      "Lenz", "Ei", "Blei", "Brei", "Papagei", "Schrei", "Knie", "Genie", "Termin", "Benzin", "Magazin", "Kamin",
      "Vitamin", "Delfin", "Pinguin", "Protein", "Cousin", "Rubin", "Urin", "Zeppelin", "Harlekin",
      "Opa", "Papa", "Puma", "Panda", "Gorilla", "Koala", "Thema", "Drama", "Komma", "Schema", "Klima", "Dogma",
      "Aroma", "Koma", "Trauma", "Asthma", "Charisma", "Karma", "Plasma", "Panorama", "Prisma", "Stigma", "Magma",
      "Rheuma", "Lemma", "Sofa", "Delta", "Alpha", "Beta", "Gamma", "Lama", "Extra",
      // compounds whose last part is not the listed noun it ends in
      "Aufwand", "Vorwand", "Einwand", "Verlust", "Ballast", "Kompost",
      // masculines and neuters in "-en", which are their own plural, while a plural in "-en" is
      // mostly a feminine's ("ein oder zwei Braten", "Wagen", "Kissen"; "eine oder zwei Katzen")
      "Braten", "Wagen", "Garten", "Ofen", "Boden", "Faden", "Graben", "Haken", "Kuchen", "Knochen", "Magen", "Rasen",
      "Regen", "Rücken", "Schaden", "Laden", "Balken", "Bogen", "Besen", "Daumen", "Rahmen", "Kragen", "Knoten", "Posten",
      "Kasten", "Tropfen", "Hafen", "Felsen", "Schinken", "Streifen", "Brunnen", "Reifen", "Schatten", "Frieden", "Samen",
      "Orden", "Kolben", "Karren", "Lappen", "Stollen", "Busen", "Husten", "Segen", "Schlitten", "Brocken", "Bissen",
      "Fetzen", "Haufen", "Pfosten", "Rachen", "Nacken", "Becken", "Kissen", "Zeichen", "Wesen", "Leben", "Essen",
      "Verfahren", "Vorhaben", "Schreiben", "Wappen", "Laken",
      // nouns of one syllable that are a compound's first part ("ein Filmende", "ein Zugende"), whose
      // end a verb's stem has too ("filmen", "stürmen": "eine Filmende" would be a woman filming)
      "Film", "Zug", "Flug", "Turm", "Sturm", "Damm", "Song", "Job", "Track",
      // common nouns of one syllable that are a compound's first part ("ein Flussende", "ein
      // Liedende"), whose end a verb's stem may have ("küssen", "sieden")
      "Fluss", "Lied", "Weg", "Tal", "Feld", "Wald", "Berg", "Haus", "Hof", "Markt", "Raum", "Saal", "Tor", "Zaun", "Gang",
      "Steg", "Pfad", "Strom", "Bach", "Text", "Brief", "Vers", "Takt", "Kanal",
      // masculines that end in a listed feminine in "-el" ("Wassermangel", "Haarpinsel")
      "Mangel", "Pinsel", "Schwindel"};
  l.counted.feminineNouns = {"Idee", "Allee", "Fee", "Tournee", "Armee", "Frau", "Hand", "Nacht", "Stadt", "Welt", "Zeit",
                             // the feminines in "-on" past "-ion" (the others: "Balkon", "Telefon")
                             "Person", "Saison", "Garnison",
                             "Arbeit", "Art", "Wand", "Maus", "Laus", "Gans", "Kuh", "Milch", "Angst", "Wurst",
                             "Kunst", "Luft", "Macht", "Kraft", "Post", "Bank", "Tür", "Antwort", "Zahl", "Wahl", "Qual", "Tat",
                             "Saat", "Braut", "Haut", "Last", "Lust", "Brust", "Burg", "Bucht", "Flucht", "Frucht",
                             "Furcht", "Schrift", "Sicht", "Pflicht", "Schicht", "Geschichte", "Nuss", "Not", "Fahrt",
                             "Form", "Zukunft", "Ankunft", "Auskunft", "Vernunft", "Mark", "Gestalt", "Gefahr",
                             // the other feminines of one syllable whose plural has an umlaut ("Fäuste")
                             "Axt", "Faust", "Gruft", "Kluft", "Magd", "Naht", "Sau", "Schnur", "Sucht", "Zucht",
                             "Gunst", "Brunst",
                             // women, and the feminines in "-er"
                             "Mutter", "Tochter", "Schwester", "Nummer", "Mauer", "Butter", "Schulter", "Oper",
                             "Feder", "Kammer", "Klammer", "Feier", "Leber", "Trauer", "Ziffer", "Wimper", "Ader",
                             "Faser", "Folter", "Dauer", "Auster", "Elster", "Natter", "Zither",
                             // the feminines in "-el", most of which are masculine ("ein Apfel", "ein Vogel")
                             "Gabel", "Nadel", "Regel", "Kugel", "Insel", "Tafel", "Schachtel", "Wurzel", "Klingel",
                             "Formel", "Fabel", "Kartoffel", "Mandel", "Orgel", "Schüssel", "Windel", "Zwiebel", "Nudel",
                             "Trommel", "Muschel", "Ampel", "Bibel", "Brezel", "Waffel", "Kurbel", "Kapsel", "Schaufel",
                             "Hantel", "Staffel", "Achsel", "Amsel", "Angel", "Dattel", "Distel", "Eichel", "Fackel",
                             "Fessel", "Hummel", "Kachel", "Kanzel", "Mistel", "Nessel", "Pappel", "Rassel", "Semmel",
                             "Sichel", "Spindel", "Wachtel", "Kuppel", "Drossel",
                             // feminines no ending tells
                             "Geburt", "Norm", "Uni",
                             // words whose end is a listed noun without being it
                             "Wende", "Legende", "Dividende", "Metropole", "Giraffe", "Distanz", "Substanz",
                             "Instanz", "Exzellenz", "Turbulenz", "Ambivalenz", "Prävalenz", "Äquivalenz",
                             // feminines whose plural ends like a weak masculine's ("Varianten", "Raketen")
                             "Variante", "Konstante", "Tomate", "Granate", "Sonate", "Rakete", "Tapete", "Trompete",
                             "Liste", "Kiste", "Piste", "Frist"};
  // "mit 1 Frau" -> "mit einer Frau": the dative after the prepositions that take it alone, and
  // after "in", "an" and "vor", which take it for a time ("in 1 Stunde", "vor 1 Jahr"); the
  // genitive after those that take it ("wegen 1 Fehlers"). The accusative's masculine "einen" is
  // left: the grammar tells no masculine from a neuter ("für 1 Kind" -> "für ein Kind").
  l.counted.cases = {{{"mit", "seit", "aus", "bei", "nach", "von", "zu", "ab", "außer", "gegenüber", "samt", "nebst", "in", "an", "vor"},
                      "einem",
                      "einer"},
                     {{"wegen", "während", "trotz", "statt", "anstatt", "innerhalb", "außerhalb", "oberhalb", "unterhalb", "aufgrund",
                       "infolge", "anhand", "mithilfe"},
                      "eines",
                      "einer"}};
  // "1 oder 2 Katzen" -> "eine oder zwei Katzen", "1 bis 2 Stunden" -> "eine bis zwei Stunden".
  l.counted.joins = {"oder", "und", "bis"};
  // Counts of more than one say the same before every noun: any noun is counted ("1 oder 2 Katzen").
  // A plural in "-en" or "-eln" ("Katzen", "Regeln") is mostly a feminine noun's, but for a listed
  // masculine or neuter noun's ("Jahren", "Namen"); one in "-e", "-er" or "-s" ("Hunde", "Kinder",
  // "Autos") a masculine or neuter one's; but "-ünfte" is the plural of "-unft" ("Zünfte",
  // "Unterkünfte").
  l.counted.pluralEndings = {""};
  l.counted.femininePluralEndings = {"en", "eln", "ünfte"};
  l.counted.masculinePluralEndings = {"e", "er", "s", "een"};
  // The weak masculines' plurals ("Agenten", "Studenten", "Elefanten", "Touristen", "Motoren",
  // "Soldaten", "Planeten", "Biologen", "Astronomen", "Fotografen", "Astronauten", "Therapeuten",
  // "Chirurgen", "Architekten").
  l.counted.masculinePluralsAfterStem = {"enten", "anten", "isten", "oren", "aten", "eten", "ologen", "onomen", "graphen", "grafen",
                                         "auten", "euten", "urgen", "ekten"};
  // A listed noun's plural: "-n" after "-e", "-er", "-el" ("Namen", "Nummern"), else "-en"
  // ("Betten", "Frauen"), or the last vowel with an umlaut and "-e", "-er" or nothing ("Nächte",
  // "Mäuse", "Mütter").
  // A listed noun in "-en" is its own plural ("Braten", "Wagen", "Kissen").
  l.counted.pluralChanges = {{"en", "en"}, {"e", "en"}, {"er", "ern"}, {"el", "eln"}, {"", "en"}};
  l.counted.pluralUmlauts = {{"au", "äu"}, {"Au", "Äu"}, {"eu", "eu"}, {"a", "ä"}, {"o", "ö"}, {"u", "ü"},
                             {"A", "Ä"},   {"O", "Ö"},   {"U", "Ü"}};
  l.counted.umlautPluralEndings = {"", "e", "er"};
  // "Bett-ende", "Jahr-es-ende", "Sitzung-s-ende": a first part that is a noun makes a compound of
  // "Ende" rather than a participle noun ("Reisende"). A participle noun is a verb's stem and
  // "-ende", and no stem ends in a noun's suffix, nor in "-el" or "-er" after a consonant (the
  // verbs of those drop the "e": "Wandernde", "Lächelnde"; "Tunnel-ende", "Winter-ende"), in
  // "-en" after a consonant ("Wochen-ende", "Zeilen-ende"; "Dien-ende" is a stem's), or in "-s",
  // "-es" after the consonants of a joint ("Orts-ende", "Tages-ende"; "Reis-ende", "Les-ende").
  l.counted.compoundJoints = {"s", "es", "n", "en"};
  l.counted.nounOnlyEndings = {"ung", "heit", "keit", "schaft", "ion", "tät", "tum", "ling", "nis"};
  for (const char* consonant : {"b", "c", "d", "f", "g", "k", "l", "m", "n", "p", "r", "s", "t", "v", "z", "ß"}) {
    l.counted.nounOnlyEndings.push_back(std::string(consonant) + "el");
    l.counted.nounOnlyEndings.push_back(std::string(consonant) + "er");
  }
  for (const char* consonant : {"b", "c", "d", "f", "g", "h", "k", "l", "m", "n", "p", "r", "s", "t", "v", "w", "z", "ß"}) {
    l.counted.nounOnlyEndings.push_back(std::string(consonant) + "en");
  }
  for (const char* consonant : {"b", "d", "f", "g", "k", "m", "r", "t"}) {
    l.counted.nounOnlyEndings.push_back(std::string(consonant) + "s");
    l.counted.nounOnlyEndings.push_back(std::string(consonant) + "es");
  }
  // Listed nouns that are a verb's stem too: "eine Tanzende", "eine Arbeitende", "eine Zahlende".
  l.counted.verbStemNouns = {"Tanz", "Arbeit", "Zahl", "Antwort", "Form", "Last", "Schmerz", "Schrei", "Post", "Gestalt", "Sicht"};
  // Words a number stands before that are written with a capital without being its noun.
  l.counted.notNouns = {"Sie", "Ihr", "Ihre", "Ihnen", "Ihrer"};
  // Nouns a number after them labels ("Artikel 1 Absatz 2", "Seite 5"); before any other word a
  // number counts what follows it ("Er gab Maria 1 Buch").
  l.counted.labelNouns = {"Artikel", "Absatz", "Paragraph", "Paragraf", "Kapitel", "Abschnitt", "Seite", "Zeile", "Spalte",
                          "Satz", "Ziffer", "Nummer", "Punkt", "Teil", "Band", "Heft", "Ausgabe", "Auflage", "Anhang",
                          "Anlage", "Abbildung", "Tabelle", "Folie", "Frage", "Aufgabe", "Übung", "Lektion", "Schritt",
                          "Stufe", "Level", "Staffel", "Folge", "Episode", "Version", "Akt", "Szene", "Vers", "Strophe",
                          "Gleis", "Bahnsteig", "Zimmer", "Raum", "Saal", "Halle", "Tor", "Etage", "Stock", "Haus",
                          "Block", "Reihe", "Platz", "Sitz", "Linie", "Klasse", "Gruppe", "Runde", "Spieltag", "Position",
                          "Rang", "Fach", "Modul", "Kanal", "Terminal", "Buchstabe"};
  // "eine kleine Katze", "ein neues Auto", "ein großer Hund": after "ein" an adjective takes the
  // strong ending of its noun's gender, "-e" feminine, "-es" neuter, "-er" masculine. The words of
  // those endings that are no adjectives stand apart. The word before the ending is an
  // adjective's own (the common ones listed, in the form they take before an ending: "dunkl",
  // "hoh", and the bases of the dictionary's compared adjectives, whose comparative in "-ere" only
  // its base tells from a verb's "ändere": "eine fiesere Katze"), one made with an adjective's
  // suffix, or a participle; a finite verb ("Um 1 gehe Peter") has none of these.
  l.counted.feminineAdjectiveEndings = {"e"};
  l.counted.masculineAdjectiveEndings = {"es", "er"};
  l.counted.adjectiveStems = {
      "klein", "groß", "gut", "schön", "neu", "alt", "jung", "lang", "kurz", "hoh", "tief", "flach", "hell", "dunkl", "rot",
      "blau", "grün", "gelb", "weiß", "schwarz", "grau", "braun", "bunt", "warm", "kalt", "heiß", "kühl", "nass", "trocken",
      "leicht", "schwer", "stark", "schwach", "dick", "dünn", "breit", "schmal", "weit", "eng", "voll", "leer", "reich",
      "arm", "teur", "saur", "sauber", "frisch", "hart", "weich", "laut", "leis", "still", "schnell", "früh", "spät", "nah",
      "fern", "echt", "falsch", "wahr", "klar", "rein", "fein", "grob", "glatt", "rund", "spitz", "scharf", "stumpf",
      "süß", "bitter", "mild", "wild", "fremd", "bekannt", "berühmt", "beliebt", "ganz", "halb", "letzt", "erst", "zweit",
      "dritt", "nächst", "best", "ander", "gleich", "eigen", "offen", "frei", "sicher", "gesund", "krank", "müd", "wach",
      "froh", "bös", "lieb", "nett", "toll", "schlecht", "schlimm", "übl", "edl", "stolz", "treu", "schlank", "fett",
      "dumm", "klug", "weis", "blind", "satt", "reif", "roh", "zart", "fest", "locker", "genau", "exakt", "direkt",
      "perfekt", "komplett", "privat", "ernst", "schick", "deutsch", "link", "recht", "ober", "unter", "inner", "äußer",
      "vorder", "hinter", "mittler", "geheim", "hübsch", "größer", "älter", "jünger", "länger", "kürzer", "höher",
      "wärmer", "kälter", "ärmer", "stärker", "schwächer", "näher", "besser", "härter", "klüger", "dümmer",
      // the adjectives in "-er", whose "-ere" is a verb's on any other stem ("leckere", but "ändere")
      "lecker", "tapfer", "munter", "heiter", "mager", "finster", "düster", "hager", "wacker", "bieder", "lauter",
      "heiser", "ungeheur", "integr", "makabr", "koscher", "schwanger", "unsicher", "clever"};
  l.counted.adjectiveStems.insert(l.counted.adjectiveStems.end(), std::begin(kComparedAdjectives), std::end(kComparedAdjectives));
  l.counted.adjectiveSuffixes = {"lich", "isch", "bar", "sam", "haft", "los", "voll", "reich", "frei", "iell", "uell",
                                 "nell", "rell", "al", "iv", "ös", "är", "ant", "ent", "ern", "end"};
  // "-ig" is a syllable of its own after a consonant ("wichtig", "riesig", "ruhig"); after a vowel
  // its "i" is that of a stem's "ei" or "ai", which verbs have ("steig-", "neig-", "schweig-":
  // "Um 1 steigere Heike" is no comparative).
  for (const char* consonant : {"b", "c", "d", "f", "g", "h", "k", "l", "m", "n", "p", "r", "s", "t", "v", "w", "x", "z", "ß"}) {
    l.counted.adjectiveSuffixes.push_back(std::string(consonant) + "ig");
  }
  l.counted.nameEndings = {"a"};
  l.counted.participlePrefix = "ge";
  l.counted.participleEnds = {"t", "et", "en"};
  l.counted.notAdjectives = {"aber", "oder", "hier", "weder", "wieder", "immer", "nimmer", "über", "unter", "hinter",
                             "außer", "wider", "per", "pro", "je", "wie", "wer", "der", "die", "des", "eine", "keine",
                             "meine", "deine", "seine", "ihre", "unsere", "eure", "diese", "dieser", "dieses", "jede",
                             "jeder", "jedes", "jene", "jener", "jenes", "welche", "welcher", "welches", "alle",
                             "alles", "beide", "bitte", "danke", "heute", "gerne", "ohne", "ebenfalls", "es",
                             "eher", "früher", "später", "ferner", "weiter", "sehr", "mehr", "nie", "sowie",
                             "manche", "mancher", "manches", "solche", "solcher", "solches", "einige", "mehrere",
                             "einer", "eines", "keiner", "keines", "meiner", "meines", "deiner", "deines", "seiner",
                             "seines", "ihrer", "ihres", "unserer", "unseres", "eurer", "eures", "daher", "vorher",
                             "nachher", "bisher", "woher", "vier", "sie",
                             // finite verbs in "-e" that stand between a number and a name ("Um 1 gehe Marie")
                             "habe", "hatte", "werde", "wurde", "würde", "könne", "müsse", "solle", "wolle", "dürfe",
                             "möge", "gebe", "nehme", "sehe",
                             "gehe", "komme", "bleibe", "stehe", "liege", "sage", "mache", "frage", "brauche",
                             "kaufe", "zahle", "suche", "finde", "hole", "bringe", "zeige", "lese", "schreibe"};
  // Verbs of stems no adjective has: "-er-" on a stem of no listed adjective ("ändere", "liefere",
  // "studiere"), "-eit-" ("arbeite"), and a consonant before "-n" or "-m" with no vowel between
  // ("rechne", "öffne", "regne", "ordne", "atme", "widme").
  l.counted.verbEndings = {"ere", "eite", "chne", "ffne", "gne", "dne", "tme", "dme"};
  l.minus = "minus";
  l.groupMarks = {".", "\xE2\x80\xAF"};
  l.decimalMarks = ",";
  l.decimalWord = "Komma";
  l.digitNames = {"null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"};
  l.fraction = fractionWords(l.one, l.digitNames,
                             {{"halb", "halbe"}, {"Drittel", "Drittel"}, {"Viertel", "Viertel"}, {"Fünftel", "Fünftel"},
                              {"Sechstel", "Sechstel"}, {"Siebtel", "Siebtel"}, {"Achtel", "Achtel"}, {"Neuntel", "Neuntel"},
                              {"Zehntel", "Zehntel"}});
  // "3." is mostly the end of a sentence: ordinals are read inside dates, and after an article or
  // a preposition with its article before a noun, in the weak ending the article asks for ("der
  // 3. Platz", "am 3. Tag" -> "am dritten Tag"); "der" is a nominative before a masculine noun
  // and a genitive or dative before a feminine one ("Ende der 2. Halbzeit" -> "der zweiten").
  // After "ein" the strong ending of a masculine noun, "ein 3. Platz" -> "ein dritter Platz", and
  // of the listed neuters, "ein 2. Mal" -> "ein zweites Mal". A date takes the ending of the cue
  // before it ("der 3. Oktober" -> "der dritte Oktober"), a dateline the strong nominative
  // ("Berlin, 3. Oktober 2024" -> "dritter Oktober"); the ordinal made a noun before "von" or a
  // preposition of a place the cue's ("der 5. von 10" -> "der fünfte von zehn", "der 3. im Rennen").
  l.pointedOrdinal = ordinal;
  // A possessive and "kein" end as "ein" does, "jeder", "dieser" and "jener" as "der" does
  // ("mein 3. Auto" -> "mein drittes Auto", "ihren 30. Geburtstag" -> "ihren dreißigsten", "jeder
  // 3. Deutsche" -> "jeder dritte").
  l.ordinalCues = {{{"die", "das", "ins", "ans", "aufs", "eine", "meine", "deine", "seine", "ihre", "unsere", "eure", "keine", "jede",
                     "jedes", "diese", "dieses", "jene", "jenes"},
                    ""},
                   {{"den", "dem", "des", "am", "im", "vom", "zum", "zur", "beim", "einen", "einem", "einer", "eines", "meinen", "meinem",
                     "meiner", "meines", "deinen", "deinem", "deiner", "deines", "seinen", "seinem", "seiner", "seines", "ihren", "ihrem",
                     "ihrer", "ihres", "unseren", "unserem", "unserer", "unseres", "euren", "eurem", "eurer", "eures", "keinen", "keinem",
                     "keiner", "keines", "jeden", "jedem", "diesen", "diesem", "jenen", "jenem"},
                    "n"},
                   {{"der", "jeder", "dieser", "jener"}, "", "n"},
                   {{"ein", "mein", "dein", "sein", "ihr", "unser", "euer", "kein"}, "r", std::nullopt, "s"},
                   // a place said of someone, the strong ending of the masculine: "Er wurde 3. im
                   // Rennen" -> "dritter", "als 1. Frau" -> "als erste Frau"
                   {{"wurde", "wird", "ist", "war", "als"}, "r", "", "s"}};
  l.ordinalPartitives = {"von", "im", "ins", "in", "beim", "bei"};
  l.neuterNouns = {"Mal", "Kind", "Jahr", "Jahrhundert", "Jahrtausend", "Jahrzehnt", "Semester", "Quartal", "Buch", "Album",
                   "Kapitel", "Spiel", "Tor", "Ziel", "Rennen", "Treffen", "Konzert", "Haus", "Auto", "Programm", "Projekt",
                   "Level", "Los", "Glas", "Bier", "Stück", "Gebot", "Angebot", "Gesetz", "Gespräch", "Gericht", "Zimmer",
                   // the measures of a recipe's one or half ("ein halbes Kilo")
                   "Kilo", "Kilogramm", "Gramm", "Pfund", "Dutzend", "Paar", "Päckchen"};
  l.datelineDayEnding = "r";
  // "Nr. 5" -> "Nummer fünf".
  l.labelAbbreviations = {{"Nr.", "Nummer"}, {"Abb.", "Abbildung"}, {"Kap.", "Kapitel"}, {"Abs.", "Absatz"}, {"Bd.", "Band"}, {"Tab.", "Tabelle"}};
  l.versionCues = {"Version", "Release", "Update", "Firmware", "Android", "iOS"};
  l.versionPoint = "Punkt";
  // "3-mal", "3mal" -> "dreimal", "3-fach", "das 3-fache" -> "dreifach", "das dreifache"; "1-mal"
  // -> "einmal".
  for (unsigned v = 1; v <= 100; ++v) {
    const std::string said = v == 1 ? "ein" : lang::spell(l.numbering, v);
    for (const char* word : {"mal", "fach", "fache", "fachen", "facher", "faches"}) {
      l.numberWords.emplace_back(std::to_string(v) + "-" + word, said + word);
      l.numberWords.emplace_back(std::to_string(v) + word, said + word);
    }
  }
  l.currencies = {{{"€", "EUR"}, "Euro", "Euro", "Cent", "Cent"},
                  {{"$", "USD", "US$"}, "Dollar", "Dollar", "Cent", "Cent"},
                  {{"£", "GBP"}, "Pfund", "Pfund", "Penny", "Pence"},
                  {{"CHF", "Fr."}, "Franken", "Franken", "Rappen", "Rappen"},
                  {{"¥", "JPY"}, "Yen", "Yen", "Sen", "Sen"},
                  {{"₹", "INR"}, "Rupie", "Rupien", "Paisa", "Paise"},
                  {{"₩", "KRW"}, "Won", "Won", "Chon", "Chon"}};
  l.moneyJoin = "und";
  l.units = {{{"km"}, "Kilometer", "Kilometer"},      {{"m"}, "Meter", "Meter"},
             {{"cm"}, "Zentimeter", "Zentimeter"},    {{"mm"}, "Millimeter", "Millimeter"},
             {{"kg"}, "Kilogramm", "Kilogramm"},      {{"g"}, "Gramm", "Gramm"},
             {{"mg"}, "Milligramm", "Milligramm"},    {{"l"}, "Liter", "Liter"},
             {{"ml"}, "Milliliter", "Milliliter"},    {{"km/h"}, "Kilometer pro Stunde", "Kilometer pro Stunde"},
             {{"h", "Std."}, "Stunde", "Stunden"},    {{"min", "Min."}, "Minute", "Minuten"},
             {{"s", "Sek."}, "Sekunde", "Sekunden"},  {{"°C"}, "Grad Celsius", "Grad Celsius"},
             {{"%"}, "Prozent", "Prozent"},           {{"m²", "qm"}, "Quadratmeter", "Quadratmeter"},
             {{"m³", "cbm"}, "Kubikmeter", "Kubikmeter"},
             {{"ha"}, "Hektar", "Hektar"},            {{"t"}, "Tonne", "Tonnen"},
             {{"GB"}, "Gigabyte", "Gigabyte"},        {{"kWh"}, "Kilowattstunde", "Kilowattstunden"},
             {{"Mio.", "Mio"}, "Million", "Millionen"}, {{"Mrd.", "Mrd"}, "Milliarde", "Milliarden"}};
  l.moneyScales = {{{"Mio.", "Mio", "Million", "Millionen"}, "Million", "Millionen"},
                   {{"Mrd.", "Mrd", "Milliarde", "Milliarden"}, "Milliarde", "Milliarden"},
                   {{"Billion", "Billionen"}, "Billion", "Billionen"}};
  // Dates mostly follow "am", "vom", "zum", "bis zum": the dative "dritten".
  l.day = [](unsigned d) { return ordinal(d) + "n"; };
  l.months = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"};
  for (const auto& m : l.months) l.monthSigns.push_back({m});
  l.monthSigns[0].push_back("Jänner");
  l.year = [spell = l.numbering](unsigned y) {
    // 1100 to 1999 in hundreds: "neunzehnhundertneunundneunzig".
    if (y >= 1100 && y < 2000) return group(y / 100, false) + "hundert" + (y % 100 ? belowHundred(y % 100, true) : "");
    return lang::spell(spell, y);
  };
  // A year named by the noun before it or by the participle of an event after it ("1985 geboren");
  // after "seit", "bis", "von", "ab" and "zwischen", which a count follows as often ("seit 1200
  // Jahren", "bis 1500 Euro", "von 1990 Teilnehmern"), only where no noun follows.
  l.yearCues = {"Jahr", "Jahre", "Jahres", "Jahrgang", "Baujahr", "Anno", "anno", "Frühjahr", "Frühling", "Sommer",
                "Herbst", "Winter"};
  // A month's name before four digits names the month of that year ("Im Mai 1995", "Seit Januar
  // 1990"), as the written names of the months do.
  for (const auto& signs : l.monthSigns) l.yearCues.insert(l.yearCues.end(), signs.begin(), signs.end());
  l.yearCueEndings = {"jahr", "jahre", "jahres", "frühling", "sommer", "herbst", "winter"};
  l.yearRanges = {{"/", "bis"}, {"-", "bis"}, {"\xE2\x80\x93", "bis"}};
  const std::vector<std::string> events = {"geboren", "gestorben", "verstorben", "getauft", "geheiratet", "gegründet", "erbaut", "gebaut",
                  "errichtet", "eröffnet", "eingeweiht", "fertiggestellt", "abgerissen", "zerstört", "entdeckt",
                  "erfunden", "veröffentlicht", "erschienen", "uraufgeführt", "komponiert", "gemalt", "verfasst",
                  "unterzeichnet", "gekrönt", "ermordet", "hingerichtet", "ausgewandert", "eingeführt", "abgeschafft",
                  "aufgelöst", "verkauft", "geschlossen", "übernommen", "umbenannt", "renoviert", "restauriert", "erweitert",
                  "stillgelegt", "eingemeindet", "gewählt", "ernannt", "verhaftet", "emigriert", "promoviert", "geschieden",
                  "gedreht", "uraufgeführt", "vereinigt", "befreit", "besetzt"};
  // An event's participle opening a phrase before the year ("Geboren 1985 in Berlin").
  for (std::string event : events) {
    if (event.compare(0, 2, "\xC3\xBC") == 0) event.replace(0, 2, "\xC3\x9C");  // ü -> Ü
    else event[0] = static_cast<char>(event[0] - 'a' + 'A');
    l.yearCues.push_back(event);
  }
  l.yearEvents = events;
  // Decades: "80er", "in den 80ern", "die 80er-Jahre" -> "achtziger", "achtzigern", "achtziger
  // Jahre"; "1980er" -> "neunzehnhundertachtziger".
  std::vector<std::pair<std::string, std::string>> decades;
  for (unsigned tens = 1; tens <= 9; ++tens) decades.emplace_back(std::to_string(tens * 10), tens == 1 ? kUnits[10] : kTens[tens]);
  for (unsigned y = 1100; y <= 2090; y += 10) decades.emplace_back(std::to_string(y), l.year(y));
  for (const auto& [written, said] : decades) {
    for (const char* ending : {"er", "ern", "er-Jahre", "er-Jahren", "er-Jahres", "er-Jahr"}) {
      std::string saidEnding = ending;
      if (saidEnding.size() > 3) saidEnding.replace(2, 1, " ");
      l.numberWords.emplace_back(written + ending, said + saidEnding);
    }
  }
  // The singular past of verbs of an event, which no count of more than one takes ("1990 fiel die
  // Mauer"; "1500 fielen" counts).
  l.yearEvents.insert(l.yearEvents.end(), {"fiel", "kam", "begann", "endete", "starb", "entstand", "erschien", "wurde", "war", "gab",
                                           "brach", "gewann", "verlor", "zog", "fand", "folgte", "führte", "heiratete", "gründete",
                                           "eröffnete", "erfand", "entdeckte", "schrieb", "baute", "kaufte", "verkaufte", "übernahm",
                                           "trat", "zerfiel"});
  // The finite past of an event verb before the number is a cue as its participle after it is
  // ("Das Buch erschien 1927.", "Er starb 1945."), where no noun follows ("erschien 1500 Mal").
  // "um", "Anfang", "Mitte" and "Ende" give the time of a year ("Um 1990 änderte es sich", "Anfang
  // 1990 zogen wir um"), and a count after "um" by how much ("um 1500 Euro").
  l.yearCuesBeforeNoNoun = {"um", "Um", "Anfang", "Mitte", "Ende", "seit", "Seit", "bis", "Bis", "von", "Von", "ab", "Ab", "zwischen", "Zwischen", "erschien", "starb", "verstarb", "gründete", "heiratete", "eröffnete",
                            "verkaufte", "schloss", "emigrierte", "promovierte", "entstand", "endete", "begann", "geschah",
                            "passierte", "ereignete", "fiel",
                            // the plural past of the same, and verbs of going or living somewhere
                            // that a place follows ("Er kam 1990 nach Berlin", "Sie heirateten 1975")
                            "starben", "verstarben", "gründeten", "heirateten", "eröffneten", "verkauften", "schlossen", "emigrierten",
                            "entstanden", "endeten", "begannen", "geschahen", "passierten", "fielen", "kam", "kamen", "zog", "zogen",
                            "lebte", "lebten", "wohnte", "wohnten", "wanderte", "wanderten", "reiste", "reisten", "floh", "flohen"};
  l.dateMarks = ".";
  // "Am 24.12." -> "Am vierundzwanzigsten Zwölften": a month by its number is an ordinal made a
  // noun, in the case of its day (the dative after these cues).
  for (unsigned m = 1; m <= 12; ++m) {
    std::string month = ordinal(m);
    if (month.compare(0, 2, "\xC3\xBC") == 0) month.replace(0, 2, "\xC3\x9C");  // ü -> Ü
    else month[0] = static_cast<char>(month[0] - 'a' + 'A');
    l.monthsByNumber[m - 1] = month;
  }
  l.yearlessDateCues = {{"am", "ab", "vom", "zum", "bis", "seit", "dem", "den"}, "n"};
  l.dayMonthJoin = " ";
  // Two days before one month ("vom 5. bis 7. Juni"): the joining word, alone or with the article
  // the second day takes ("vom 5. bis zum 7. Juni", "am 5. und am 7. Juni", "zwischen dem 5. und
  // dem 7. Juni") or "einschließlich", or a dash.
  l.dayRanges = {{"-", "bis"}, {"\xE2\x80\x93", "bis"}, {",", ","}, {"/", "und"}};
  for (const char* join : {"bis", "und"}) {
    for (const char* article : {"", " zum", " am", " dem", " einschließlich"}) l.dayRanges.emplace_back(join + std::string(article), join + std::string(article));
  }
  l.monthYearJoin = " ";
  l.hours = [](unsigned h, bool) { return (h == 0 ? std::string("null") : h == 1 ? std::string("ein") : group(h, true)) + " Uhr"; };
  // "14:30:15" -> "vierzehn Uhr dreißig und fünfzehn Sekunden"; no minutes said before seconds alone.
  l.minutes = [](unsigned m) { return m == 0 ? std::string() : group(m, true); };
  l.seconds = [](unsigned s) { return "und " + (s == 1 ? std::string("eine Sekunde") : group(s, true) + " Sekunden"); };
  l.hourSigns = {"Uhr"};
  l.pointedTimes = Language::PointedTimes::kBeforeSign;  // "8.15 Uhr"
  l.plusWord = "plus";
  // Emergency and service numbers, postal codes and PINs are said digit by digit ("Notruf 112"
  // -> "Notruf eins eins zwei"; a postal code may be said in pairs too, digits are the plain way).
  l.digitCues = {"Notruf", "Notrufnummer", "Telefon", "Telefonnummer", "Tel.", "Handy", "Handynummer", "Mobilnummer", "Fax", "Faxnummer",
                 "Nummer", "Rufnummer", "Servicenummer", "Durchwahl", "Hotline", "wählen Sie", "PLZ",
                 "Postleitzahl", "PIN"};
  l.digitCueJoins = {"ist", "lautet", "die"};
  // Service numbers: the code, its one-digit tariff and the rest ("0180 5 123456").
  l.groupedNumbers = {{{"0180", "0900"}, {4, 1, 6}}};
  // Words before which numbers with ":" or a dash are a ratio or a score: a scale, a ratio, a
  // mixture, and the verbs and nouns of a game's result ("Maßstab 1:50", "Mischen Sie 1:10",
  // "Bayern gewann 3-1").
  l.ratioCues = {"Maßstab", "Massstab", "Verhältnis", "Mischverhältnis", "Mischungsverhältnis", "Seitenverhältnis",
                 "mischen", "mischen Sie", "verdünnen", "verdünnen Sie", "verdünnt", "gemischt",
                 "gewann", "gewinnt", "gewannen", "siegte", "siegt", "besiegte", "schlug", "endete", "Endstand",
                 "Spielstand", "Halbzeitstand", "Zwischenstand",
                 // with the preposition that names the ratio ("einen Maßstab von 1:25")
                 "Maßstab von", "Massstab von", "Verhältnis von", "Mischverhältnis von", "Seitenverhältnis von"};
  return l;
}

}  // namespace textnorm::grammars::lang
