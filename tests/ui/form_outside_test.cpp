#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "form_fixture.h"
#include "support/pictures.h"

namespace tonvik::testing {
namespace {

using FormOutsideTest = FormTest;

// The path `tonvik FILE` passes, relative to the working folder as a user types it.
TEST_F(FormOutsideTest, AFileFromTheCommandLineOpensAsOtworzWould) {
    const std::string path = Picture("start.png");
    Action("Zastosuj1")->trigger(); // a line in the log, emptied by the load
    const QString relative = QDir::current().relativeFilePath(QString::fromStdString(path));
    form->OpenFromOutside(QFile::encodeName(relative));
    EXPECT_EQ(form->Doc().FileName(), path) << "kept whole, for a later reload";
    EXPECT_EQ(Shown(), CoreResult(path, {}));
    EXPECT_EQ(form->Doc().Log().Text(), "");
    EXPECT_EQ(rec->beeps, 1);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

TEST_F(FormOutsideTest, AFileThatCannotBeReadLeavesTheEmptyWindowAndOneError) {
    const std::string damaged = dir.File("damaged.jpg");
    WriteText(damaged, "not a picture");
    for (const std::string& path : {damaged, dir.File("missing.png")}) {
        SCOPED_TRACE(path);
        rec->errors.clear();
        form->OpenFromOutside(QByteArray::fromStdString(path));
        EXPECT_EQ(rec->errors.size(), 1);
        EXPECT_TRUE(Shown().isNull());
        EXPECT_TRUE(form->Doc().Work().Empty());
        EXPECT_EQ(rec->beeps, 0);
    }
}

// A drop as the desktop delivers it, at the middle of `target`.
bool Drop(QWidget* target, const QMimeData& data) {
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QTest::qWait(20);
    return drop.isAccepted();
}

QMimeData* Files(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    return data;
}

TEST_F(FormOutsideTest, ADroppedPictureOpensAndAnythingElseDoesNothing) {
    const QString first = QString::fromStdString(Picture("first.bmp"));
    const QString second = QString::fromStdString(Picture("second.jpg", 30, 20));
    const QString text = QString::fromStdString(dir.File("notes.txt"));
    WriteText(text.toStdString(), "hello");
    QWidget* view = Find<QWidget>("Image1");

    const std::unique_ptr<QMimeData> plain(new QMimeData);
    plain->setText("just words");
    const std::unique_ptr<QMimeData> notPicture(Files({text}));
    const std::unique_ptr<QMimeData> twoFiles(Files({first, second}));
    const std::unique_ptr<QMimeData> gone(Files({QString::fromStdString(dir.File("gone.png"))}));
    for (const QMimeData* data : {plain.get(), notPicture.get(), twoFiles.get(), gone.get()}) {
        EXPECT_FALSE(Drop(view, *data));
    }
    EXPECT_TRUE(Shown().isNull());
    EXPECT_EQ(rec->beeps, 0);

    const std::unique_ptr<QMimeData> picture(Files({first}));
    EXPECT_TRUE(Drop(view, *picture));
    EXPECT_EQ(QString::fromStdString(form->Doc().FileName()), first);
    EXPECT_EQ(Shown(), CoreResult(first.toStdString(), {}));

    // Over a field too: the picture opens and the field's text stays.
    const std::unique_ptr<QMimeData> other(Files({second}));
    QLineEdit* edit1 = Find<QLineEdit>("Edit1");
    EXPECT_TRUE(Drop(edit1, *other));
    EXPECT_EQ(QString::fromStdString(form->Doc().FileName()), second);
    EXPECT_EQ(Shown().size(), QSize(30, 20));
    EXPECT_EQ(edit1->text(), "20");
    EXPECT_EQ(rec->beeps, 2);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

// A name that is not UTF-8 (made on a system of another encoding) opens like any other:
// the window keeps the file system's bytes from where a name comes in to the file.
TEST_F(FormOutsideTest, ANameThatIsNotUtf8OpensFromTheCommandLineAndFromADrop) {
    const std::string latin2 = dir.File("zdj\xEA"
                                        "cie.bmp");
    const std::string other = dir.File("\xFF\xFE.bmp");
    WriteBmpFile(latin2, RandomPicture(20, 10, 1));
    WriteBmpFile(other, RandomPicture(12, 7, 2));

    form->OpenFromOutside(QByteArray::fromStdString(latin2));
    EXPECT_EQ(form->Doc().FileName(), latin2);
    EXPECT_EQ(Shown(), CoreResult(latin2, {}));

    auto dropped = std::make_unique<QMimeData>();
    dropped->setUrls(
        {QUrl::fromEncoded("file://" + QByteArray::fromStdString(other).toPercentEncoding("/"))});
    EXPECT_TRUE(Drop(Find<QWidget>("Image1"), *dropped));
    EXPECT_EQ(form->Doc().FileName(), other);
    EXPECT_EQ(Shown(), CoreResult(other, {}));
    EXPECT_EQ(rec->beeps, 2);
    EXPECT_TRUE(rec->errors.isEmpty()) << rec->errors.join("\n").toStdString();
}

} // namespace
} // namespace tonvik::testing
