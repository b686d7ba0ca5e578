// SPDX-FileCopyrightText: 2026 The Tonvik developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "document/document.h"
#include "look/menu_painter.h"
#include "ui/file_dialogs.h"
#include "ui/form_services.h"
#include "ui_form5.h"

namespace tonvik::instance {
class TInstanceServer;
struct THandOver;
} // namespace tonvik::instance

namespace tonvik::ui {

// The program's window: the picture, the effect list, the fields and the pop-up menu.
// Its controls come from form5.ui; every handler is connected in code through Guarded,
// so an error ends the handler, is shown once, and the program goes on.
class TForm5 : public QWidget, private ::Ui::TForm5 {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 818;
    static constexpr int kCompactHeight = 785;
    static constexpr int kFullHeight = 828;
    static constexpr const char* kInstanceKey = "EFEKT2023TONVIK";

    // `services` defaults to the real dialogs, boxes and sound. `instanceKey` names the
    // single-instance lock; a copy that finds it taken ends by itself.
    explicit TForm5(std::unique_ptr<TFormServices> services = nullptr,
                    std::string instanceKey = kInstanceKey, QWidget* parent = nullptr);
    ~TForm5() override;

    const document::Document& Doc() const { return document_; }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientHeight(int height);
    // The pop-up menu a right click opens: PopupMenu1, or none while an operation runs.
    QMenu* PopupMenu() const { return popupMenu_; }
    // True when another copy already runs and this one is ending.
    bool TerminateRequested() const { return terminateRequested_; }

    // Opening from outside the window: a file named on the command line, handed over by
    // a later copy or dropped on the window. Opens it as "Otwórz" does once a dialog is
    // answered; waits while an operation runs or a dialog is open. An error is shown once.
    // The name is the file system's bytes, which need not be UTF-8 (a QString could not
    // hold every such name).
    void OpenFromOutside(const QByteArray& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class TBusyFrame;

    // Life of the window.
    void FormCreate();
    void FormCloseQuery(bool& CanClose);
    void FormDblClick();
    bool ConfirmClose(const QString& extra);
    void ToggleHeight();
    void CenterOnScreen();
    void ToggleSwitch1Click();

    // Opening, reloading, saving.
    void Button1Click();
    void Button3Click();
    void Wyostrzyj1Click();
    void LoadPicture();
    void DoneBeep();
    void ZapiszjakoJPEG1Click();
    void ZapiszjakoPNG1Click();
    void ZapiszjakoBMP1Click();
    void ZapiszjakoICO1Click();
    void InfoZmiany1Click();

    // A later copy asked for the window: it comes to the front, with the token of the
    // later copy's launch where the desktop gave one.
    void BringToFront(const instance::THandOver& handOver);

    // Undo (Ctrl+Z) and redo (Ctrl+Y, Ctrl+Shift+Z) of the operations applied since the
    // last load; a beep when there is nothing to take back.
    void Cofnij1Click();
    void Ponow1Click();
    // Takes the newest step back (`undo`) or puts the step undone last back.
    void TakeStep(bool undo);

    // The apply cycle.
    void ApplyEffect();
    void Button2Click();
    void Zastosuj1Click();
    void ComboBox1Change();
    void Edit1KeyDown(int Key);
    void Edit2KeyDown(int Key);
    void Edit4KeyDown(int Key);
    void ComboBox1KeyDown(int Key);
    // A key pressed in the open effect list; true when it was handled.
    bool OpenListKey(QKeyEvent& key);
    void Wyostrzyj2Click();
    void Negatyw2Click();
    void Relief2Click();
    void Szaro2Click();
    void Rozmycie2Click();
    void ObrtPrawo1Click();
    void ObrtLewo1Click();
    void OdbiciePion1Click();
    void OdbiciePoziom1Click();

    // Running operations: those that move pixels inside the progress frame.
    void RunFlipOrTurn(document::Operation op);
    // Runs `work` in the frame of a turn or mirror over `columns` columns.
    void RunInTurnFrame(int columns, const std::function<void(const effects::ProgressFn&)>& work);
    void ResizeImage();
    // Runs `work` off the GUI thread inside the frame of a long operation; raises what
    // the work raised.
    void RunOffThread(const std::function<void()>& work);
    void SetControlsEnabled(bool enabled);
    void Button4Click();
    void Edit2KeyUp();

    // Hover hints: the control under the mouse sets the size and shift of its hint.
    void Edit1MouseMove();
    void Edit1MouseLeave();
    void Edit2MouseMove();
    void Edit2MouseLeave();
    void Edit3MouseMove();
    void Edit3MouseLeave();
    void Edit4MouseMove();
    void Edit4MouseLeave();
    void Button3MouseMove();
    void Button3MouseLeave();
    void Button4MouseMove();
    void Button4MouseLeave();

    // Runs `body`; an error it raises is shown once in the error box. False then.
    bool Protect(const std::function<void()>& body) noexcept;
    template <class Handler> auto Guarded(Handler handler) {
        return [this, handler] { Protect([this, handler] { (this->*handler)(); }); };
    }
    void ConnectHandlers();
    void InstallKeyHandlers();
    // The owner-drawn list, menu and hints hook in here.
    void InstallLook();
    void InstallHintHandlers();
    void EnsureSingleInstance(const std::string& name);
    void InstallUndoKeys();
    // True while an operation runs or a dialog is open: nothing may replace the picture.
    bool Busy() const;
    void OpenFile(const std::string& path);
    // False when the picture has unsaved changes and the user keeps them rather than
    // open `path`.
    bool MayReplacePicture(const std::string& path);
    // A picture dragged over or dropped on a field opens like one dropped on the window;
    // true when `event` was such a drag and is handled.
    bool TakeDrop(QEvent* event);
    // True for the keys that undo and redo, which the fields must not take for their text.
    static bool IsUndoKey(const QKeyEvent& key);
    void Terminate();

    // `between`: see TPictureView::Assign.
    void ShowWorkBitmap(const std::function<void()>& between = {});
    document::FieldTexts ReadFields() const;
    const document::OperationInfo& Selected() const;
    static bool ReadsSecondRow(const document::OperationInfo& info);
    void Run(document::Operation op);
    void SelectAndApply(document::Operation op);
    void SavePicture(document::SaveFormat format, const QString& filter);

    std::unique_ptr<TFormServices> services_;
    std::string instanceKey_;
    document::Document document_;
    TFileDialog OpenDialog1{TFileDialog::Kind::Open};
    TFileDialog SaveDialog1{TFileDialog::Kind::Save};
    QMenu* popupMenu_ = nullptr;
    std::unique_ptr<look::TMenuPainter> MenuPainter;
    instance::TInstanceServer* instanceServer_ = nullptr;
    QAction* Cofnij1 = nullptr;
    QAction* Ponow1 = nullptr;
    bool terminateRequested_ = false;
    bool forwardingListKey_ = false;  // OpenListKey is handing a key to the open list
    std::uint64_t shownRevision_ = 0; // the document's revision the view shows
};

// A file name as the core takes it, and back.
std::string ToPath(const QString& name);
QString FromPath(const std::string& path);

} // namespace tonvik::ui
