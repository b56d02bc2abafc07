#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay on loopback that holds every chunk it reads for a fixed time
// before passing it on, in each direction: a slow campus link in front of
// a server on this machine. With a bandwidth (bits per second, each
// direction its own; 0 = no limit) a chunk also waits for the line: it
// leaves when the chunks before it have gone through and its own bytes have
// taken their time on the line, and arrives the delay later. Counts the
// chunks and the turns of the conversation (a reply after a request is one
// round trip).
class ProxyLatencia {
public:
    ProxyLatencia(int portaDestino, std::chrono::milliseconds atraso, long bitsSubida = 0, long bitsDescida = 0);
    ~ProxyLatencia();
    ProxyLatencia(const ProxyLatencia &) = delete;
    ProxyLatencia &operator=(const ProxyLatencia &) = delete;

    int porta() const { return porta_; }

    struct Contagem {
        long pedidos = 0;  // chunks client -> server
        long respostas = 0; // chunks server -> client
        long voltas = 0;   // replies that followed a request: round trips
    };
    Contagem contagem() const;
    void zera();

private:
    struct Ligacao;
    void aceita();

    int portaDestino_;
    std::chrono::milliseconds atraso_;
    long bitsSubida_ = 0, bitsDescida_ = 0;
    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<bool> parando_{false};
    std::thread aceitador_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Ligacao>> ligacoes_;
    std::atomic<long> pedidos_{0}, respostas_{0}, voltas_{0};
};
