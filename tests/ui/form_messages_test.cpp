// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QMessageBox>
#include <filesystem>
#include <functional>

#include "form_fixture.h"
#include "ui/messages.h"

namespace tonvik::testing {
namespace {

using document::Operation;

// Checks the wording of the messages a user sees, first through a running form and then on the
// translating function alone. In the form test a table pairs an action with the start of the text
// it must bring up; ErrorOf runs the action and hands back the one error it added to rec->errors.
// The cases share one form and run in table order, so each inherits the picture and field contents
// left by those before it. The remaining tests need no form: they compare whole strings from
// ui::PolishMessage and look at the titles of the boxes.
class FormMessagesTest : public FormTest {
protected:
    // Runs `step` and returns the one error it showed.
    QString ErrorOf(const std::function<void()>& step) {
        // Errors of earlier cases stay in the list, so the step is judged by growth: with 2
        // recorded before it, there must be 3 after.
        const qsizetype before = rec->errors.size();
        step();
        EXPECT_EQ(rec->errors.size(), before + 1);
        // EXPECT_EQ does not end the method, so the count is tested again before last() is used. A
        // step that shows none or two gives an empty string, which also fails the caller's
        // startsWith.
        return rec->errors.size() == before + 1 ? rec->errors.last() : QString();
    }
    // Takes the sizes as text, so a case can enter whatever a user could type. Width goes to Edit2
    // and height to Edit3, which is why "0" and "5" are reported as 0 x 5.
    void Resize(const char* w, const char* h) {
        Choose(static_cast<int>(Operation::Resize));
        SetText("Edit2", w);
        SetText("Edit3", h);
        Click("Button4");
    }
};

// The program's own messages are Polish; the class library's texts stay as they are.
TEST_F(FormMessagesTest, OwnMessagesArePolishAndTheClassLibrarysStayEnglish) {
    const std::string picture = Picture("p.bmp", 6, 4);
    const std::string damaged = dir.File("damaged.png");
    // The first eight bytes are the PNG signature, so the file passes for a PNG and fails only on
    // what follows.
    WriteText(damaged, "\x89PNG\r\n\x1a\n and then nothing a PNG file holds");
    const std::string jpeg = WritePicture(dir, "cut.jpg", TestPicture(64, 48));
    // Half the length keeps the beginning of a real JPEG but loses its end, which is what the
    // "przedwcześnie" case needs.
    std::filesystem::resize_file(jpeg, std::filesystem::file_size(jpeg) / 2);
    struct Case {
        const char* what;
        std::function<void()> step;
        QString starts;
    };
    // The order matters: the first case needs a form without a picture, so it comes before the
    // step that opens one successfully.
    const Case cases[] = {
        {"save with no picture", [&] { Action("ZapiszjakoBMP1")->trigger(); },
         "Nie ma obrazu do zapisania: najpierw otwórz obraz"},
        {"size below 1", [&] { Resize("0", "5"); },
         "Nowy rozmiar musi wynosić co najmniej 1 x 1 piksel (podano 0 x 5)"},
        {"size too large", [&] { Resize("100000", "100000"); }, "Obraz jest za duży"},
        {"damaged file", [&] { Open(damaged); },
         "Nie można wczytać obrazu: plik PNG jest uszkodzony ("},
        {"JPEG file cut short", [&] { Open(jpeg); },
         "Nie można wczytać obrazu: plik JPEG jest uszkodzony (plik JPEG kończy się "
         "przedwcześnie)"},
        {"folder missing",
         [&] {
             // Without a loaded picture the save would stop at the message of the first case. This
             // load must itself be silent, as ErrorOf allows the whole step one error.
             Open(picture);
             rec->saveAnswers.push_back(QString::fromStdString(dir.File("no-such-folder/x")));
             Action("ZapiszjakoBMP1")->trigger();
         },
         "Nie można zapisać pliku"},
        {"not a number",
         [&] {
             SetText("Edit1", "abc");
             Choose(static_cast<int>(Operation::Contrast));
         },
         "'abc' is not a valid integer value"},
        {"no integer result",
         [&] {
             // The number fits in a 32-bit int (at most 2147483647), so unlike "abc" it is not
             // turned down as text.
             SetText("Edit1", "842150450");
             Choose(static_cast<int>(Operation::Brightness));
         },
         "Invalid floating point operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = ErrorOf(c.step);
        EXPECT_TRUE(shown.startsWith(c.starts)) << shown.toStdString();
    }
}

TEST(MessagesTest, DetailsAndKindsArePolishAndNamesAreKept) {
    struct Case {
        const char* english;
        const char* polish;
    };
    // Some rows guard what must come through untouched. "PNG file" becomes "plik PNG" in a
    // sentence, yet the path /tmp/PNG file keeps its words; "IDAT: CRC error" stays English inside
    // a Polish message; the last row comes back whole.
    const Case cases[] = {
        {"Cannot read the picture: the BMP file is damaged (its RLE data goes on past the last "
         "row)",
         "Nie można wczytać obrazu: plik BMP jest uszkodzony (jego dane RLE ciągną się za "
         "ostatnim wierszem)"},
        {"Cannot read the picture: the icon file uses 7 bits per pixel, which cannot be read",
         "Nie można wczytać obrazu: plik ikony ma cechę, której program nie odczytuje (7 bitów "
         "na piksel)"},
        {"Cannot open file \"/tmp/PNG file\"", "Nie można otworzyć pliku „/tmp/PNG file”"},
        {"Cannot save file \"/x/y.png\": Permission denied",
         "Nie można zapisać pliku „/x/y.png”: brak uprawnień"},
        {"Cannot read the picture: the PNG file is damaged (IDAT: CRC error)",
         "Nie można wczytać obrazu: plik PNG jest uszkodzony (IDAT: CRC error)"},
        {"Cannot read the picture: the JPEG file is damaged (it declares 11584 x 11584 pixels "
         "in only 0 bytes of picture data)",
         "Nie można wczytać obrazu: plik JPEG jest uszkodzony (podaje 11584 x 11584 pikseli w "
         "zaledwie 0 bajtach danych obrazu)"},
        {"The file \"/tmp/a.png\" changed while it was read",
         "Plik „/tmp/a.png” zmienił się w trakcie wczytywania"},
        {"Cannot read the picture: the JPEG file is damaged (Not a JPEG file: starts with 0x89 "
         "0x50)",
         "Nie można wczytać obrazu: plik JPEG jest uszkodzony (to nie jest plik JPEG: zaczyna "
         "się bajtami 0x89 0x50)"},
        {"Cannot read the picture: the JPEG file is damaged (Corrupt JPEG data: premature end "
         "of data segment)",
         "Nie można wczytać obrazu: plik JPEG jest uszkodzony (uszkodzone dane JPEG: segment "
         "danych kończy się przedwcześnie)"},
        {"Cannot write the JPEG file: Insufficient memory (case 4)",
         "Nie można zapisać pliku JPEG: za mało pamięci (przypadek 4)"},
        // The window names the limit in plain words; the variable is the README's.
        {"The picture is too large: 20000 x 20000 pixels exceeds the limit of 128 megapixels "
         "(set TONVIK_MAX_MEGAPIXELS to raise it)",
         "Obraz jest za duży: 20000 x 20000 pikseli, a program otwiera obrazy do 128 "
         "megapikseli (milionów pikseli)"},
        {"The file \"/a/b.bmp\" is too large: 3000000000 bytes, more than the 2304 MiB a picture "
         "within the limit of 128 megapixels can need (set TONVIK_MAX_MEGAPIXELS to raise it)",
         "Plik „/a/b.bmp” jest za duży: 3000000000 bajtów, a obraz w granicach 128 megapikseli, "
         "do których program otwiera obrazy, zajmuje w pliku najwyżej 2304 MiB"},
        {"Something new the catalogue has not heard of", "Something new the catalogue has not "
                                                         "heard of"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::PolishMessage(QString::fromUtf8(c.english)), QString::fromUtf8(c.polish));
    }
}

TEST(MessagesTest, BoxesCarryTheProgramsName) {
    EXPECT_EQ(ui::MakeErrorBox(nullptr, "x")->windowTitle(), "Tonvik");
    EXPECT_EQ(ui::MakeMessageBox(nullptr, "x")->windowTitle(), "Tonvik");
}

} // namespace
} // namespace tonvik::testing
