/*
 * Relays TCP connections on loopback to a target port and holds each chunk before passing it on.
 * The acceptor thread, started by the constructor, connects every accepted client to the target
 * and gives each direction two threads: a reader that stamps each received chunk with its leaving
 * time (now, or the line's pacing when a bandwidth is set, plus the fixed delay) and queues it,
 * and a writer that sleeps until that time and sends it. The destructor stops accepting, shuts
 * every socket down so blocked reads return, and joins every thread before closing. The counters
 * are atomics shared by all readers and reset by zera.
 */
#include "ProxyLatencia.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <string>

using Relogio = std::chrono::steady_clock;

namespace {

// Turns off Nagle's algorithm, so small chunks leave at once and the only delay is the one added
// here.
void semAtraso(int s)
{
    int um = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

// Sends until all n bytes are out; MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and an
// error or a zero-byte write returns false.
bool escreveTudo(int s, const char *p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(s, p, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

// One direction of one connection: a reader that stamps each chunk and a
// writer that passes it on when its time comes.
struct Sentido {
    int de = -1, para = -1;
    std::mutex m;
    std::condition_variable cv;
    // Chunks waiting to be written, each with the instant it may leave; the reader appends, the
    // writer takes from the front, both under m.
    std::deque<std::pair<Relogio::time_point, std::string>> fila;
    // Set by the reader when its socket ends; the writer drains the queue first and only then
    // half-closes.
    bool fim = false;
    std::thread leitor, escritor;
};

struct ProxyLatencia::Ligacao {
    int cliente = -1, servidor = -1;
    Sentido ida, volta;
    std::atomic<int> ultimo{0}; // 1: the last chunk went to the server
};

ProxyLatencia::ProxyLatencia(int portaDestino, std::chrono::milliseconds atraso, long bitsSubida, long bitsDescida)
    : portaDestino_(portaDestino)
    , atraso_(atraso)
    , bitsSubida_(bitsSubida)
    , bitsDescida_(bitsDescida)
{
    escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    setsockopt(escuta_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads it back for porta().
    a.sin_port = 0;
    if (::bind(escuta_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(escuta_, 64) != 0)
        throw std::runtime_error("proxy: bind/listen");
    socklen_t len = sizeof a;
    getsockname(escuta_, reinterpret_cast<sockaddr *>(&a), &len);
    porta_ = ntohs(a.sin_port);
    aceitador_ = std::thread([this] { aceita(); });
}

ProxyLatencia::~ProxyLatencia()
{
    // Set before the listening socket is closed, so the acceptor, when accept fails, returns
    // instead of retrying.
    parando_ = true;
    ::shutdown(escuta_, SHUT_RDWR);
    ::close(escuta_);
    aceitador_.join();
    std::lock_guard<std::mutex> g(mutex_);
    // Shutting both sockets down makes the blocked recv calls return, so each reader sets fim and
    // each writer then ends; without it the joins below would wait forever.
    for (auto &l : ligacoes_) {
        ::shutdown(l->cliente, SHUT_RDWR);
        ::shutdown(l->servidor, SHUT_RDWR);
        for (Sentido *s : {&l->ida, &l->volta}) {
            s->leitor.join();
            s->escritor.join();
        }
        ::close(l->cliente);
        ::close(l->servidor);
    }
}

ProxyLatencia::Contagem ProxyLatencia::contagem() const
{
    return {pedidos_.load(), respostas_.load(), voltas_.load()};
}

void ProxyLatencia::zera()
{
    pedidos_ = 0;
    respostas_ = 0;
    voltas_ = 0;
}

void ProxyLatencia::aceita()
{
    for (;;) {
        // A failed accept while not stopping is retried.
        const int c = ::accept(escuta_, nullptr, nullptr);
        if (c < 0) {
            if (parando_)
                return;
            continue;
        }
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(portaDestino_));
        // When the target refuses, the client is dropped and no threads are made for it.
        if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(c);
            ::close(s);
            continue;
        }
        semAtraso(c);
        semAtraso(s);
        auto l = std::make_unique<Ligacao>();
        l->cliente = c;
        l->servidor = s;
        // The threads keep this raw pointer; the Ligacao itself moves into ligacoes_ and stays
        // there until the destructor has joined its threads.
        Ligacao *lp = l.get();
        const auto liga = [this, lp](Sentido &d, int de, int para, bool ida) {
            d.de = de;
            d.para = para;
            d.leitor = std::thread([this, lp, &d, ida] {
                char buf[65536];
                const long bits = ida ? bitsSubida_ : bitsDescida_;
                Relogio::time_point linhaLivre = Relogio::now(); // when the line has passed what came before
                for (;;) {
                    const ssize_t n = ::recv(d.de, buf, sizeof buf, 0);
                    if (n <= 0)
                        break;
                    // A request marks the connection; the first reply chunk after it clears the
                    // mark and counts one round trip, so a reply split over several chunks counts
                    // once.
                    if (ida) {
                        ++pedidos_;
                        lp->ultimo = 1;
                    } else {
                        ++respostas_;
                        if (lp->ultimo.exchange(0) == 1)
                            ++voltas_;
                    }
                    Relogio::time_point sai = Relogio::now();
                    if (bits > 0) {
                        // The line is busy until linhaLivre: this chunk starts when the line is
                        // free or now, whichever is later, and occupies it n * 8 / bits seconds;
                        // 65536 bytes at 2,000,000 bit/s take about 0.26 s.
                        linhaLivre = std::max(linhaLivre, sai)
                            + std::chrono::duration_cast<Relogio::duration>(
                                         std::chrono::duration<double>(double(n) * 8.0 / double(bits)));
                        sai = linhaLivre;
                    }
                    std::lock_guard<std::mutex> g(d.m);
                    // Since sai never decreases, the queue stays in leaving order and the writer
                    // can simply take the front.
                    d.fila.emplace_back(sai + atraso_, std::string(buf, size_t(n)));
                    d.cv.notify_one();
                }
                std::lock_guard<std::mutex> g(d.m);
                d.fim = true;
                d.cv.notify_one();
            });
            d.escritor = std::thread([&d] {
                for (;;) {
                    std::unique_lock<std::mutex> g(d.m);
                    d.cv.wait(g, [&] { return d.fim || !d.fila.empty(); });
                    // Empty here means fim is set and everything queued has been written; the
                    // half-close passes the end of the stream on.
                    if (d.fila.empty()) {
                        ::shutdown(d.para, SHUT_WR);
                        return;
                    }
                    auto [quando, dados] = std::move(d.fila.front());
                    d.fila.pop_front();
                    // Unlocked before sleeping, so the reader keeps queueing while this chunk
                    // waits.
                    g.unlock();
                    std::this_thread::sleep_until(quando);
                    if (!escreveTudo(d.para, dados.data(), dados.size())) {
                        ::shutdown(d.de, SHUT_RDWR);
                        return;
                    }
                }
            });
        };
        liga(lp->ida, c, s, true);
        liga(lp->volta, s, c, false);
        std::lock_guard<std::mutex> g(mutex_);
        ligacoes_.push_back(std::move(l));
    }
}
