// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/messages.h"

#include <QRegularExpression>
#include <vector>

namespace tonvik::ui {

namespace {

// One message: its English text with %1, %2 ... where the core puts something in, and
// the Polish text with the same places. A place written @1, @2 ... instead holds a text
// that is itself in the catalogue (a file kind, a detail) and is put into Polish too;
// %-places (names, numbers) are kept as they are. A new message of the core is one more
// line here.
struct TMessage {
    // Compared as a whole and case by case with the text the core sends: one changed comma or
    // capital here and the message stays in English.
    const char* english;
    // Places are found by their digit, so they may change order or be left out. The text for a
    // file that is too large uses %4 before %3, and the one for the limit in megapixels drops %4,
    // the setting's name.
    const char* polish;
};

// clang-format off
const TMessage kCatalogue[] = {
    // Whole messages.
    {"There is no picture to save: open a picture first",
     "Nie ma obrazu do zapisania: najpierw otwórz obraz"},
    {"There is no picture to save", "Nie ma obrazu do zapisania"},
    {"The new size must be at least 1 x 1 pixels (got %1 x %2)",
     "Nowy rozmiar musi wynosić co najmniej 1 x 1 piksel (podano %1 x %2)"},
    {"The picture is too large: %1 x %2 pixels (at most %3 pixels can be held)",
     "Obraz jest za duży: %1 x %2 pikseli (najwięcej %3 pikseli)"},
    {"Invalid picture size %1 x %2", "Nieprawidłowy rozmiar obrazu %1 x %2"},
    {"The picture is too large: %1 x %2 pixels exceeds the limit of %3 pixels a side",
     "Obraz jest za duży: %1 x %2 pikseli przekracza limit %3 pikseli na bok"},
    // The window names the limit; how to raise it is the README's and the batch tool's.
    {"The picture is too large: %1 x %2 pixels exceeds the limit of %3 megapixels (set %4 to "
     "raise it)",
     "Obraz jest za duży: %1 x %2 pikseli, a program otwiera obrazy do %3 megapikseli "
     "(milionów pikseli)"},
    {"The picture is too large: %1 x %2 pixels need %3 of memory, more than the %4 allowed "
     "with the limit of %5 megapixels (set %6 to raise it)",
     "Obraz jest za duży: %1 x %2 pikseli wymaga %3 pamięci, a program daje obrazowi "
     "najwyżej %4 (przy limicie %5 megapikseli)"},
    {"The file \"%1\" is too large: %2 bytes, more than the %3 a picture within the limit of "
     "%4 megapixels can need (set %5 to raise it)",
     "Plik „%1” jest za duży: %2 bajtów, a obraz w granicach %4 megapikseli, do których "
     "program otwiera obrazy, zajmuje w pliku najwyżej %3"},
    {"Not enough memory to hold a %1 x %2 picture", "Za mało pamięci na obraz %1 x %2"},
    {"Invalid icon size %1", "Nieprawidłowy rozmiar ikony %1"},
    {"Not enough memory for a picture of this size", "Za mało pamięci na obraz tej wielkości"},
    {"Not enough memory to read the picture", "Za mało pamięci, by wczytać obraz"},
    {"Not enough memory to write the picture", "Za mało pamięci, by zapisać obraz"},
    {"Out of memory.", "Za mało pamięci."},
    {"Unexpected error.", "Nieoczekiwany błąd."},
    {"The target picture is smaller than the source",
     "Obraz docelowy jest mniejszy niż źródłowy"},
    {"Cannot open file \"%1\"", "Nie można otworzyć pliku „%1”"},
    {"Cannot open file \"%1\": @2", "Nie można otworzyć pliku „%1”: @2"},
    {"Cannot read file \"%1\"", "Nie można odczytać pliku „%1”"},
    {"Cannot read file \"%1\": @2", "Nie można odczytać pliku „%1”: @2"},
    {"The file \"%1\" changed while it was read", "Plik „%1” zmienił się w trakcie wczytywania"},
    {"Cannot save file \"%1\": @2", "Nie można zapisać pliku „%1”: @2"},
    {"Cannot write the JPEG file: @1", "Nie można zapisać pliku JPEG: @1"},
    {"Cannot write the PNG file: %1", "Nie można zapisać pliku PNG: %1"},
    {"Cannot read the picture: the @1 is damaged (@2)",
     "Nie można wczytać obrazu: @1 jest uszkodzony (@2)"},
    {"Cannot read the picture: the @1 uses @2, which cannot be read",
     "Nie można wczytać obrazu: @1 ma cechę, której program nie odczytuje (@2)"},
    {"Cannot read the picture: %1 is not a size an icon can be shown at",
     "Nie można wczytać obrazu: ikony nie da się pokazać w rozmiarze %1"},
    {"Cannot read the picture: @1", "Nie można wczytać obrazu: @1"},
    {"Tonvik cannot read \"%1\": it is not a JPEG, PNG, BMP or icon file",
     "Tonvik nie potrafi odczytać pliku „%1”: to nie jest plik JPEG, PNG, BMP ani ikona"},

    // Kinds of file.
    {"PNG file", "plik PNG"},
    {"JPEG file", "plik JPEG"},
    {"BMP file", "plik BMP"},
    {"icon file", "plik ikony"},

    // What is wrong with a file.
    {"it does not start with the %1 signature", "nie zaczyna się sygnaturą %1"},
    {"it declares %1 x %2 pixels in only %3 bytes of picture data",
     "podaje %1 x %2 pikseli w zaledwie %3 bajtach danych obrazu"},
    {"it declares %1 x %2 pixels in only %3 bytes",
     "podaje %1 x %2 pikseli w zaledwie %3 bajtach"},
    {"its picture has no pixels: %1 x %2", "jego obraz nie ma pikseli: %1 x %2"},
    {"it is too short to hold an icon directory", "jest za krótki na katalog ikon"},
    {"it does not start with an icon directory", "nie zaczyna się katalogiem ikon"},
    {"its directory lists no images", "jego katalog nie wymienia żadnego obrazu"},
    {"its directory runs past the end of the file", "jego katalog wykracza poza koniec pliku"},
    {"image %1 of %2 lies outside the file", "obraz %1 z %2 leży poza plikiem"},
    {"an image has no rows", "obraz nie ma wierszy"},
    {"an image's colour table runs past its data", "paleta obrazu wykracza poza jego dane"},
    {"an image lacks its transparency mask", "obrazowi brakuje maski przezroczystości"},
    {"its RLE compression does not match its %1 bits per pixel",
     "jego kompresja RLE nie pasuje do %1 bitów na piksel"},
    {"its bit fields run past the end of the file", "jego maski bitowe wykraczają poza koniec pliku"},
    {"it ends before its bitmap header", "kończy się przed nagłówkiem mapy bitowej"},
    {"it ends inside its bitmap header", "kończy się wewnątrz nagłówka mapy bitowej"},
    {"it ends inside its file header", "kończy się wewnątrz nagłówka pliku"},
    {"its RLE data of %1 bytes cannot hold a %2 x %3 picture",
     "jego dane RLE o długości %1 bajtów nie mogą zawierać obrazu %2 x %3"},
    {"its pixel data needs %1 bytes but the file holds %2",
     "jego piksele wymagają %1 bajtów, a plik ma %2"},
    {"its RLE data ends before the end of the picture", "jego dane RLE kończą się przed końcem obrazu"},
    {"its RLE data ends inside a run of pixels", "jego dane RLE kończą się wewnątrz serii pikseli"},
    {"its RLE data goes on past the last row", "jego dane RLE ciągną się za ostatnim wierszem"},
    {"its RLE data ends inside an offset", "jego dane RLE kończą się wewnątrz przesunięcia"},
    {"an RLE offset moves past the edge of the picture",
     "przesunięcie RLE wychodzi poza krawędź obrazu"},
    {"an RLE run goes past the end of a row", "seria RLE wychodzi poza koniec wiersza"},
    {"its pixel data offset points into its header",
     "położenie jego pikseli wskazuje na nagłówek"},
    {"its pixel data offset %1 lies past the end of the file (%2 bytes)",
     "położenie jego pikseli %1 leży za końcem pliku (%2 bajtów)"},
    {"it has no colour table", "nie ma palety kolorów"},
    {"the file ends too early", "plik kończy się za wcześnie"},

    // What libjpeg finds wrong with a file, and the reader's own JPEG details.
    {"Premature end of JPEG file", "plik JPEG kończy się przedwcześnie"},
    {"Premature end of input file", "plik kończy się przedwcześnie"},
    {"Empty input file", "plik jest pusty"},
    {"Input file read error", "błąd odczytu pliku"},
    {"Not a JPEG file: starts with %1 %2", "to nie jest plik JPEG: zaczyna się bajtami %1 %2"},
    {"Corrupt JPEG data: premature end of data segment",
     "uszkodzone dane JPEG: segment danych kończy się przedwcześnie"},
    {"Corrupt JPEG data: bad Huffman code", "uszkodzone dane JPEG: błędny kod Huffmana"},
    {"Corrupt JPEG data: bad arithmetic code", "uszkodzone dane JPEG: błędny kod arytmetyczny"},
    {"Corrupt JPEG data: %1 extraneous bytes before marker %2",
     "uszkodzone dane JPEG: %1 zbędnych bajtów przed znacznikiem %2"},
    {"Corrupt JPEG data: found marker %1 instead of RST%2",
     "uszkodzone dane JPEG: znacznik %1 zamiast RST%2"},
    {"Corrupt JPEG data: bad ICC marker", "uszkodzone dane JPEG: błędny znacznik ICC"},
    {"Inconsistent progression sequence for component %1 coefficient %2",
     "niespójna kolejność skanów progresywnych dla składowej %1, współczynnika %2"},
    {"Invalid progressive parameters Ss=%1 Se=%2 Ah=%3 Al=%4",
     "błędne parametry skanu progresywnego Ss=%1 Se=%2 Ah=%3 Al=%4"},
    {"Invalid SOS parameters for sequential JPEG",
     "błędne parametry znacznika SOS dla sekwencyjnego JPEG"},
    {"Invalid JPEG file structure: two SOF markers",
     "błędna budowa pliku JPEG: dwa znaczniki SOF"},
    {"Invalid JPEG file structure: two SOI markers",
     "błędna budowa pliku JPEG: dwa znaczniki SOI"},
    {"Invalid JPEG file structure: SOS before SOF",
     "błędna budowa pliku JPEG: znacznik SOS przed SOF"},
    {"Invalid JPEG file structure: missing SOS marker",
     "błędna budowa pliku JPEG: brak znacznika SOS"},
    {"JPEG datastream contains no image", "dane JPEG nie zawierają obrazu"},
    {"Empty JPEG image (DNL not supported)", "pusty obraz JPEG (znacznik DNL)"},
    {"Bogus marker length", "błędna długość znacznika"},
    {"Bogus Huffman table definition", "błędna tablica Huffmana"},
    {"Huffman table %1 was not defined", "tablica Huffmana %1 nie została zdefiniowana"},
    {"Missing Huffman code table entry", "brak wpisu w tablicy kodów Huffmana"},
    {"Huffman code size table overflow", "przepełnienie tablicy długości kodów Huffmana"},
    {"Quantization table %1 was not defined",
     "tablica kwantyzacji %1 nie została zdefiniowana"},
    {"Bogus DQT index %1", "błędny indeks DQT %1"},
    {"Bogus DHT index %1", "błędny indeks DHT %1"},
    {"Bogus sampling factors", "błędne współczynniki próbkowania"},
    {"Sampling factors too large for interleaved scan",
     "za duże współczynniki próbkowania dla skanu przeplatanego"},
    {"Bogus JPEG colorspace", "błędna przestrzeń barw JPEG"},
    {"Invalid component ID %1 in SOS", "błędny identyfikator składowej %1 w znaczniku SOS"},
    {"Too many color components: %1, max %2", "za dużo składowych koloru: %1, najwyżej %2"},
    {"DCT coefficient out of range", "współczynnik DCT poza zakresem"},
    {"Didn't expect more than one scan", "nieoczekiwany kolejny skan"},
    {"Unsupported JPEG data precision %1", "nieobsługiwana precyzja danych JPEG: %1"},
    {"Unsupported JPEG process: SOF type %1", "nieobsługiwany rodzaj JPEG: SOF typu %1"},
    {"Unsupported marker type %1", "nieobsługiwany rodzaj znacznika %1"},
    {"Unsupported color conversion request", "nieobsługiwana konwersja kolorów"},
    {"Sorry, arithmetic coding is not implemented", "kodowanie arytmetyczne nie jest obsługiwane"},
    {"Maximum supported image dimension is %1 pixels",
     "największy obsługiwany wymiar obrazu to %1 pikseli"},
    {"Image too wide for this implementation", "obraz jest za szeroki"},
    {"Insufficient memory (case %1)", "za mało pamięci (przypadek %1)"},
    {"more than 500 scans", "ponad 500 skanów"},
    {"its scans pass over the picture more than 16 times",
     "jego skany przechodzą po obrazie ponad 16 razy"},
    {"unexpected output size", "nieoczekiwany rozmiar wyniku"},

    // What a file uses that cannot be read.
    {"a compressed image", "skompresowany obraz"},
    {"%1 bits per pixel", "%1 bitów na piksel"},
    {"bit fields with %1 bits per pixel", "maski bitowe przy %1 bitach na piksel"},
    {"JPEG compression inside the bitmap", "kompresja JPEG wewnątrz mapy bitowej"},
    {"PNG compression inside the bitmap", "kompresja PNG wewnątrz mapy bitowej"},
    {"an unknown compression (%1)", "nieznana kompresja (%1)"},
    {"a bitmap header of %1 bytes", "nagłówek mapy bitowej o długości %1 bajtów"},
    {"an OS/2 compression (%1)", "kompresja OS/2 (%1)"},
    {"a row layout this reader does not expect", "nieoczekiwany układ wierszy"},

    // Why a file could not be saved.
    {"it is a folder", "to jest folder"},
    {"it is not a regular file", "to nie jest zwykły plik"},
    {"it is another user's symbolic link in a folder shared with others",
     "to dowiązanie symboliczne innego użytkownika w folderze wspólnym z innymi"},
    {"File too large", "plik jest za duży"},
    {"@1; the temporary file \"%2\" could not be removed: @3",
     "@1; nie można usunąć pliku tymczasowego „%2”: @3"},
    {"No such file or directory", "nie ma takiego pliku ani folderu"},
    {"Permission denied", "brak uprawnień"},
    {"No space left on device", "brak miejsca na dysku"},
    {"Read-only file system", "system plików tylko do odczytu"},
    {"Is a directory", "to jest folder"},
    {"Not a directory", "to nie jest folder"},
    {"File name too long", "za długa nazwa pliku"},
    {"Input/output error", "błąd wejścia/wyjścia"},
    {"Disk quota exceeded", "przekroczony przydział miejsca na dysku"},
};
// clang-format on

constexpr int kMaxDepth = 3;

// A catalogue line made ready for matching. The Polish text stays as written, its places still in
// it, because Fill reads them anew for each message.
struct TPattern {
    // Matches the whole English text and captures what stands in place 1 as group p1, place 2 as
    // p2 and so on.
    QRegularExpression english;
    QString polish;
};

// Finds the places in both languages' texts, with the sign as group 1 and the digit as group 2. A
// place has one digit only: "%10" would be read as place 1 followed by a 0. A percent sign with no
// digit after it is ordinary text.
const QRegularExpression& Places() {
    static const QRegularExpression places(QStringLiteral("([%@])(\\d)"));
    return places;
}

// Builds the expression by copying the fixed text, escaped, and putting a named group where each
// place stands. "Invalid icon size %1" becomes, leaving out the escapes, "^Invalid icon size
// (?<p1>.+?)$", so "Invalid icon size 300" gives p1 = "300". A digit may occur once in an English
// text, since two groups of one name make the expression invalid and it then matches nothing.
QRegularExpression PatternOf(const QString& english) {
    QString pattern = QStringLiteral("^");
    qsizetype from = 0;
    for (auto it = Places().globalMatch(english); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Without the escape, the brackets in "(got %1 x %2)" would form a group and the full stop
        // in "Out of memory." would match any character.
        pattern += QRegularExpression::escape(english.mid(from, m.capturedStart() - from));
        // The p is needed because a group name cannot begin with a digit. The group takes as
        // little as it can but at least one character: in "Cannot open file "a": Permission
        // denied" p1 stops at the first quote followed by a colon and a space, giving "a", and p2
        // takes the rest up to the end. A message whose value is empty does not match. The sign is
        // not kept here; it is the sign in the Polish text that decides whether a part is
        // translated.
        pattern += QStringLiteral("(?<p%1>.+?)").arg(m.captured(2));
        from = m.capturedEnd();
    }
    // Adds what follows the last place, or the whole text when there is none. The anchors keep
    // "There is no picture to save" from matching the longer message that begins the same way. The
    // closing one also accepts a single line break at the very end, which then does not reach the
    // Polish text.
    pattern += QRegularExpression::escape(english.mid(from)) + QStringLiteral("$");
    // A file name can contain a line break; without this option the dot would stop there and the
    // message would stay in English.
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

// Compiles the catalogue once, on the first message, and hands out the same list afterwards, so
// later messages cost only the matching. The initialisation of a local static is thread-safe, so
// the first call may come from more than one thread at once. The list keeps the catalogue's order,
// on which Translate relies.
const std::vector<TPattern>& Patterns() {
    static const std::vector<TPattern> patterns = [] {
        std::vector<TPattern> all;
        for (const TMessage& m : kCatalogue) {
            all.push_back({PatternOf(QString::fromUtf8(m.english)), QString::fromUtf8(m.polish)});
        }
        return all;
    }();
    return patterns;
}

// Declared ahead because Fill and Translate call each other: a message is filled with details that
// are translated in their turn.
QString Translate(const QString& english, int depth);

// The Polish text with each place filled in one pass, so a filled-in part is never read
// as a place itself.
QString Fill(const QString& polish, const QRegularExpressionMatch& found, int depth) {
    QString out;
    qsizetype from = 0;
    for (auto it = Places().globalMatch(polish); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += polish.mid(from, m.capturedStart() - from);
        // Looks the part up by the digit, not by its position in the sentence. A digit the English
        // text does not have yields an empty string, so the place would vanish from the Polish
        // text without an error.
        const QString part = found.captured(QStringLiteral("p") + m.captured(2));
        // For "Cannot read the picture: the BMP file is damaged (it has no colour table)" both
        // places are @-places: "BMP file" becomes "plik BMP" and "it has no colour table" becomes
        // "nie ma palety kolorów", which gives "Nie można wczytać obrazu: plik BMP jest uszkodzony
        // (nie ma palety kolorów)". A %-place takes its part unchanged, so a file that happens to
        // be named "Out of memory." keeps its name.
        out += m.captured(1) == QStringLiteral("@") ? Translate(part, depth + 1) : part;
        from = m.capturedEnd();
    }
    // The text after the last place; with no places, from is still 0 and this is the whole Polish
    // sentence.
    return out + polish.mid(from);
}

// Tries the patterns in catalogue order and takes the first that matches. The order therefore
// matters: "Cannot read the picture: @1" also fits the messages about a damaged file, and it is
// because it stands after them that their kind of file and detail are translated separately. A new
// line with wide places can take over messages meant for lines below it.
QString Translate(const QString& english, int depth) {
    // Limits the nesting. The message itself is depth 0, its detail depth 1, and a detail such as
    // "Permission denied; the temporary file "b" could not be removed: Read-only file system" has
    // its two reasons translated at depth 2. Depth 3 is still translated; anything deeper is put
    // in as it came.
    if (depth > kMaxDepth) {
        return english;
    }
    for (const TPattern& p : Patterns()) {
        const QRegularExpressionMatch m = p.english.match(english);
        if (m.hasMatch()) {
            return Fill(p.polish, m, depth);
        }
    }
    // A text with no line in the catalogue is returned as it is. When this happens to a detail,
    // the sentence around it is still Polish and only the detail stays in English, so the reason
    // is not lost.
    return english;
}

} // namespace

// The one entry to the catalogue from outside. It starts at depth 0 and gives back either the
// Polish text or the text it was given, so the caller has no failure to handle.
QString PolishMessage(const QString& english) {
    return Translate(english, 0);
}

} // namespace tonvik::ui
