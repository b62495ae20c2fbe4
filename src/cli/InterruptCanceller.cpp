#include "InterruptCanceller.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace cli {

namespace {
// The write end of the live canceller's pipe; a signal handler may only write to it.
volatile std::sig_atomic_t wakeFd = -1;

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = wakeFd >= 0 ? ::write(wakeFd, &byte, 1) : 0;
    errno = saved;
}
} // namespace

InterruptCanceller::InterruptCanceller(std::function<void()> cancel) : cancel_(std::move(cancel)) {
    if (wakeFd >= 0) throw std::logic_error("only one InterruptCanceller may live at a time");
    // Without a pipe (no file descriptors left) the signals keep ending the process.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    wakeFd = wake_[1];
    notifier_ = std::make_unique<QSocketNotifier>(wake_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (::read(wake_[0], bytes, sizeof bytes) > 0) {
        }
        cancel_();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal the caller chose to ignore (a job in the background of a script) stays ignored.
    const auto install = [&action](int number, struct sigaction* previous) {
        sigaction(number, nullptr, previous);
        if (previous->sa_handler != SIG_IGN) sigaction(number, &action, nullptr);
    };
    install(SIGINT, &previousInterrupt_);
    install(SIGTERM, &previousTerminate_);
}

InterruptCanceller::~InterruptCanceller() {
    if (!notifier_) return;
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
    wakeFd = -1;
    notifier_.reset();
    ::close(wake_[0]);
    ::close(wake_[1]);
}

} // namespace cli
