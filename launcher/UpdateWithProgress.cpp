#include "launcher/UpdateWithProgress.h"

#include "common/ui/OffThread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>

#include <exception>

UpdateOutcome RunFileUpdateWithProgress(FileUpdateOptions options, QProgressBar* bar)
{
    QPointer<QProgressBar> target = bar;
    options.progress = [target](int position, int maximum) {
        QMetaObject::invokeMethod(
            target,
            [target, position, maximum] {
                if (!target)
                    return;
                target->setMaximum(maximum > 0 ? maximum : 100);
                target->setValue(position);
            },
            Qt::QueuedConnection);
    };
    UpdateOutcome outcome = RunBesideEventLoop([&options] {
        UpdateOutcome done;
        try {
            done.result = RunFileUpdate(options, done.message, done.updated);
        } catch (const std::exception& error) {
            done.broke = true;
            done.message = error.what();
        }
        return done;
    });
    // The last positions are shown before the caller goes on.
    QCoreApplication::processEvents();
    return outcome;
}
