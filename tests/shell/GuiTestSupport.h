// Helpers of the tessarine window tests: a scratch folder that gives Qt's paths, the demo
// graphics, and a driver that answers modal dialogs and message boxes as they open, so
// that no test waits on a modal loop nobody will end.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../assets/AssetFixtures.h"

// Test failures show Qt strings as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace guitest {

// The shared scratch folder, with a QString form of its file paths.
class ScratchFolder : public ::ScratchFolder {
public:
    QString QFile(const std::string& name) const { return QString::fromStdString(File(name)); }
};

// The generated demo graphics of an episode (built before the tests run).
inline std::string DemoFolder(int episode) { return std::string(KEEN_DEMO_DIR) + "/k" + std::to_string(episode); }

// Answers modal windows in the order they open. Each handler gets the modal widget
// and must close it (or leave it to the next handler); a modal it opens in turn goes
// to the next handler. A modal that opens with no handler left is recorded and
// closed, so the test fails instead of hanging.
class ModalDriver {
public:
    using Handler = std::function<void(QWidget*)>;

    ModalDriver() {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    void Then(Handler handler) { queue_.push_back(std::move(handler)); }
    std::size_t Pending() const { return queue_.size(); }
    const std::vector<std::string>& Unexpected() const { return unexpected_; }

    // A handler that reads a message box's caption and text and presses one of its buttons.
    static Handler Press(QMessageBox::StandardButton button, QString* text = nullptr, QString* title = nullptr,
                         QMessageBox::Icon* icon = nullptr) {
        return [=](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                w->close();
                return;
            }
            if (text) *text = box->text();
            if (title) *title = box->windowTitle();
            if (icon) *icon = box->icon();
            if (QAbstractButton* b = box->button(button)) b->click();
            else box->close();
        };
    }

    // A handler that chooses path in a file dialog (after recording its folder, title and
    // the file name it showed), or cancels it when path is empty.
    static Handler Choose(const QString& path, QString* folder = nullptr, QString* title = nullptr,
                          QString* shownName = nullptr) {
        return [=](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            if (folder) *folder = dialog->directory().absolutePath();
            if (title) *title = dialog->windowTitle();
            if (shownName) {
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                *shownName = edit ? edit->text() : QStringLiteral("(no name box)");
            }
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");  // the slot the Open/Save button runs
        };
    }
    // A handler that runs fn on the dialog of type D (or fails the cast and closes it).
    template <typename D>
    static Handler On(std::function<void(D*)> fn) {
        return [fn](QWidget* w) {
            if (auto* d = dynamic_cast<D*>(w)) fn(d);
            else w->close();
        };
    }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A handler that waits for something runs an event loop: its own modal is not
        // handed out again meanwhile.
        if (!modal || std::find(handling_.begin(), handling_.end(), modal) != handling_.end()) return;
        if (queue_.empty()) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            unexpected_.push_back(modal->windowTitle().toStdString() + ": " +
                                  (box ? box->text().toStdString() : std::string("(dialog)")));
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else modal->close();
        } else {
            Handler handler = std::move(queue_.front());
            queue_.pop_front();
            // A timer does not fire again while its own timeout runs: started afresh, it
            // also answers a modal that the handler opens in turn (a file dialog's
            // question about replacing a file opens inside its accept).
            timer_.start();
            handling_.push_back(modal);
            handler(modal);
            handling_.pop_back();
        }
    }

    QTimer timer_;
    std::vector<QWidget*> handling_;  // modals whose handlers are running, innermost last
    std::deque<Handler> queue_;
    std::vector<std::string> unexpected_;
};

}  // namespace guitest
