#pragma once

#include <QString>

class QWidget;

namespace tonvik::ui {

class TFormServices;

// A file dialog that remembers the name last chosen and offers it the next time. Before
// any choice it starts in the folder where the same kind of dialog was last answered,
// remembered between runs.
class TFileDialog {
public:
    enum class Kind { Open, Save };
    explicit TFileDialog(Kind kind) : kind_(kind) {}

    // False when the user cancels; FileName is then unchanged.
    bool Execute(TFormServices& services, QWidget* parent);

    QString Filter;
    QString FileName;

private:
    Kind kind_;
};

} // namespace tonvik::ui
