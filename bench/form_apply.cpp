// The window, driven offscreen on a 6000 x 4000 picture: the time from a click on
// "Zastosuj" to the view painted with the result, for every operation. The last entry,
// "Ustaw Rozmiar", applies nothing and so shows what the view alone costs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "document/operations.h"
#include "ui/form.h"
#include "ui/form_services.h"
#include "ui/picture_view.h"

namespace {

using tonvik::document::Operation;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Answers the Open dialog with the benchmark picture; any error stops the run.
class TBenchServices : public tonvik::ui::TFormServices {
public:
    explicit TBenchServices(QString picture) : picture_(std::move(picture)) {}
    std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&) override {
        return picture_;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
    void ShowMessage(QWidget*, const QString&) override {}
    void ShowException(QWidget*, const QString& message) override {
        std::fprintf(stderr, "error: %s\n", message.toUtf8().constData());
        std::abort();
    }
    void DoneBeep() override {}

private:
    QString picture_;
};

QString WriteBenchPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            row[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, (x + y) * 127 / (kWidth + kHeight));
        }
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("tonvik-form-bench-" + std::to_string(getpid()) + ".bmp");
    const QString name = QString::fromStdString(path.string());
    if (!image.save(name, "BMP")) {
        std::abort();
    }
    return name;
}

// One window for the whole run, with the picture loaded and made 32 bits per pixel.
struct TBenchWindow {
    TBenchWindow() : picture(WriteBenchPicture()) {
        form =
            std::make_unique<tonvik::ui::TForm5>(std::make_unique<TBenchServices>(picture),
                                                 "TONVIK-FORM-BENCH-" + std::to_string(getpid()));
        form->show();
        QCoreApplication::processEvents();
        form->findChild<QCheckBox*>("CheckBox1")->setChecked(false);
        form->findChild<QPushButton*>("Button1")->click();
        Select(Operation::Negate);
        Apply();
    }
    ~TBenchWindow() { std::filesystem::remove(picture.toStdString()); }

    void Select(Operation op) {
        form->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(static_cast<int>(op));
    }
    // Click "Zastosuj" (the same signal and handler as a mouse click) and paint the view with what
    // it now shows.
    void Apply() {
        form->findChild<QPushButton*>("Button2")->click();
        form->findChild<tonvik::ui::TPictureView*>("Image1")->repaint();
    }

    QString picture;
    std::unique_ptr<tonvik::ui::TForm5> form;
};

// Made on first use and closed before the application object goes, as widgets must be.
std::unique_ptr<TBenchWindow> benchWindow;

TBenchWindow& Window() {
    if (!benchWindow) {
        benchWindow = std::make_unique<TBenchWindow>();
    }
    return *benchWindow;
}

void BM_FormApply(benchmark::State& state) {
    const auto op = static_cast<Operation>(state.range(0));
    TBenchWindow& window = Window();
    window.Select(op);
    for (auto _ : state) {
        window.Apply();
    }
    state.SetLabel(tonvik::document::Info(op).batchName);
}

void Operations(benchmark::internal::Benchmark* b) {
    for (const tonvik::document::OperationInfo& info : tonvik::document::Operations()) {
        b->Arg(static_cast<int>(info.op));
    }
}

BENCHMARK(BM_FormApply)->Apply(Operations)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchWindow.reset();
    return 0;
}
