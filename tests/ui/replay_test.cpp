// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>
#include <QProcess>

#include "form_fixture.h"
#include "support/pictures.h"

namespace tonvik::testing {
namespace {

using document::Operation;

// Edits a picture by hand in the window, copies its report into a file and replays it
// with the batch tool on the same input: the two pictures must be the same to the bit.
TEST_F(FormTest, AReportReplayedByTheBatchToolGivesTheWindowsPicture) {
    const std::string input = Picture("input.bmp", 23, 17);
    Open(input);
    Find<QCheckBox>("CheckBox1")->setChecked(false);
    // Types the parameter if there is one, picks the operation by its enum number and applies it.
    // Operations without a parameter, such as Blur, leave both pointers null.
    auto apply = [&](Operation op, const char* edit = nullptr, const char* text = nullptr) {
        if (edit != nullptr) {
            SetText(edit, text);
        }
        Choose(static_cast<int>(op));
        Click("Button2");
    };
    apply(Operation::Brightness, "Edit1", "-7");
    Action("Wyostrzyj2")->trigger();
    Action("Negatyw2")->trigger();
    apply(Operation::Contrast, "Edit1", "30");
    // The blank, the sign and the leading zero are deliberate: the report repeats this text as
    // typed, so the batch tool has to read the same spelling.
    apply(Operation::Saturation, "Edit1", " +040");
    Action("Relief2")->trigger();
    // Balance takes three fields, which the one-field helper cannot fill.
    Choose(static_cast<int>(Operation::Balance));
    SetText("Edit2", "10");
    SetText("Edit3", "0");
    SetText("Edit4", "-5");
    Click("Button2");
    // The two turns cancel out, 23 x 17 to 17 x 23 and back, yet each is a step that the report
    // must list and the replay must accept.
    Action("ObrtPrawo1")->trigger();
    Action("ObrtLewo1")->trigger();
    Action("OdbiciePion1")->trigger();
    Action("OdbiciePoziom1")->trigger();
    Choose(static_cast<int>(Operation::Resize));
    SetText("Edit2", "31");
    // Unlike the saturation text, the size is reported as a number: 0012 becomes 12.
    SetText("Edit3", "0012");
    Click("Button4");
    apply(Operation::Blur);
    apply(Operation::GreyScale);
    ASSERT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();

    Action("InfoZmiany1")->trigger();
    // Exactly one message means that none of the operations above showed one, so the first is the
    // report.
    ASSERT_EQ(rec->messages.size(), 1);
    const QString report = rec->messages.first();
    EXPECT_EQ(report.toStdString(),
              "\nRozjaśnij -7\nWyostrzyj\nNegatyw\nKontrast 30\nNasycenie  +040\nRelief\n"
              "Balans 10 x 0 x -5\nObrót prawo\nObrót lewo\nOdbicie pion\nOdbicie poziom\n"
              "Rozmiar: 31 x 12\nRozmycie\nSzarość\n\n");
    const std::string recipe = dir.File("recipe.txt");
    // The report is written unedited, with its leading line break and the empty line at its end,
    // so the tool must cope with both.
    WriteText(recipe, report.toStdString());

    const std::string output = dir.File("replayed.bmp");
    QProcess batch;
    batch.start(TONVIK_BATCH_PATH, {"--replay", QString::fromStdString(recipe),
                                    QString::fromStdString(input), QString::fromStdString(output)});
    // False also when the tool could not be started, so the exit code is read only after a real
    // run.
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();

    // The comparison uses the document's own picture, not a grab of the window, so scaling for the
    // view plays no part. The width of 31 shows that the resize was replayed.
    const TBitmap replayed = ReadBmpFile(output);
    EXPECT_EQ(replayed.Width(), 31);
    EXPECT_TRUE(SamePixels(replayed, form->Doc().Work()));
}

} // namespace
} // namespace tonvik::testing
