#pragma once

#include <QApplication>
#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace app {

// Ends the current operation without a report: the message the user needed
// has already been shown.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "operação abandonada"; }
};

// The application object. Every user action runs inside the error boundary
// of connectAction (below); notify is only the last resort for an exception
// that escapes an event handler anyway: a silent abort ends quietly,
// anything else goes to the installed error handler and the application
// goes on.
class TalvoApplication : public QApplication {
public:
    TalvoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The handler of unexpected errors; called with the exception in flight.
    std::function<void(std::exception_ptr)> onError;
};

// Brazilian Portuguese for the whole application: the default locale and
// the toolkit's own translations (file dialogs, standard buttons). Called by
// the application object; false when the translations are missing.
bool falaPortugues(QCoreApplication &application);

// Runs f the way an event handler runs: a silent abort is swallowed, any
// other exception goes to the application's error handler (or is logged
// when there is none). Returns false when f did not complete.
bool runHandler(const std::function<void()> &f);

// Runs f inside the same boundary once the event loop is back (after the
// event being handled), unless context has gone by then.
void runLater(QObject *context, const std::function<void()> &f);

// Runs f where the system ignores whatever goes wrong (loading a grid row
// into the fields below it): any exception, a silent abort included, ends f
// and nothing more. Returns false when f did not complete.
bool runIgnoringErrors(const std::function<void()> &f);

namespace detail {

template <typename F, typename Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>)
{
    return std::is_invocable_v<F &, std::tuple_element_t<I, Tuple>...>;
}

// Calls f with as many of the signal's leading arguments as it takes, the
// way Qt passes a signal's arguments to a slot.
template <std::size_t N, typename F, typename Tuple>
void callLeading(F &f, Tuple &args)
{
    if constexpr (invocableWith<F, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { std::invoke(f, std::get<I>(args)...); }(
            std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler does not take the signal's arguments");
        if constexpr (N > 0)
            callLeading<N - 1>(f, args);
    }
}

// A member function of a receiver as a callable.
template <typename Receiver, typename Method>
struct BoundMethod {
    Receiver *receiver;
    Method method;
    template <typename... A>
    auto operator()(A &&...a) -> decltype(std::invoke(method, receiver, std::forward<A>(a)...))
    {
        return std::invoke(method, receiver, std::forward<A>(a)...);
    }
};

} // namespace detail

// Connects a signal to a handler that runs inside the error boundary
// (runHandler): an exception thrown by the handler becomes one error report
// (or, for a silent abort, nothing) and never travels through Qt's signal
// dispatch. Used like QObject::connect with a context object; the handler
// is a member function of the context or any callable, and takes the
// signal's leading arguments.
template <typename Sender, typename Signal, typename Context, typename Handler>
QMetaObject::Connection connectAction(const Sender *sender, Signal signal, Context *context, Handler handler,
                                      Qt::ConnectionType type = Qt::AutoConnection)
{
    auto guarded = [h = [&] {
                        if constexpr (std::is_member_function_pointer_v<Handler>)
                            return detail::BoundMethod<Context, Handler>{context, handler};
                        else
                            return std::move(handler);
                    }()](auto &&...args) mutable -> void {
        auto tuple = std::forward_as_tuple(args...);
        runHandler([&] { detail::callLeading<sizeof...(args)>(h, tuple); });
    };
    return QObject::connect(sender, signal, context, std::move(guarded), type);
}

} // namespace app
