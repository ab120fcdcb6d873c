#pragma once

// Runs a blocking call (an exchange with a server, an update) on a thread of its own while the
// calling window thread goes on handling events, so windows keep painting and buttons answer.

#include <QEventLoop>
#include <QMetaObject>

#include <optional>
#include <thread>
#include <utility>

// Calls work() on another thread and returns its result once it ends; meanwhile the events of
// this thread are handled (user input included: callers guard against starting the same
// work twice).
template <typename Work>
auto RunBesideEventLoop(Work work) -> decltype(work())
{
    using Result = decltype(work());
    QEventLoop loop;
    std::optional<Result> result;
    std::thread worker([&] {
        result.emplace(work());
        // Queued: the loop may not run yet; the call waits in its queue until it does.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    return std::move(*result);
}
