#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace fb {
class Database;
class Query;
class Transaction;
} // namespace fb

namespace transfer {

class AtividadesEnvio;
namespace envio {
struct Linha;
}
namespace mapa {
struct TabelaFilha;
}

// The receiving of one project from the central database into the local
// one, whole: header, text, plans, modality with the extension complement
// and the other rows, calls, funding, situations, holders and, for a
// professor, the auxiliary rows.
//
// A project is received in one local transaction: any failure (a lost
// connection, a document whose checksum does not match, any error) rolls
// it back and leaves the previous local copy exactly as it was.
//
// The reports of the plans received and the advisors' opinions on them
// come down with the project. What this machine wrote and has not sent
// yet (or changed since its sending) is never overwritten: it is attached
// to the received plan with the same central key and named in the transfer
// log, and the university's version of it is not brought (a report whose
// plan is not received keeps its project and is named too). Every other
// local copy is replaced by the university's version.
class RecebeProjeto {
public:
    // The main window's local database and transaction, the receiving
    // window's central connection, the user, and whether the user receives
    // as a professor (else as a scholarship holder).
    RecebeProjeto(fb::Database &local, fb::Transaction &trLocal, fb::Database &central, int codPessoa, bool professor);
    ~RecebeProjeto();

    // Transfer-log lines ("" is an empty line) and activity rows.
    std::function<void(const QString &)> linhaLog;
    std::function<void(const QString &)> atividade;

    // Receives the project of this central key. False when the central
    // header is not active (nothing received, said in the transfer log).
    // A checksum that does not match shows its message and throws
    // app::SilentAbort after the rollback.
    bool recebe(int codProjetoCentral);

    // The local key the received project got.
    int codProjetoLocal() const { return novo_; }
    // Reports kept without a plan (their titles), for the last project.
    const QStringList &relatoriosSemPlano() const { return semPlano_; }

private:
    struct Copia;
    void log(const QString &linha, bool embranco = true);
    void registra(const QString &texto);
    void copia(const Copia &c);
    const QList<envio::Linha> &centrais(const QString &selecao, int chave);
    // The copy of a child table hanging from the project (or from the
    // extension complement) by `chavePai`, as the project's map describes it.
    static Copia filhos(const mapa::TabelaFilha &t, const char *chavePai);
    void guardaRelatorios();
    void devolveRelatorios();
    void cabecalho(const fb::Query &cabecalhoCentral);
    void arquivo();
    void planos();
    void modalidade();
    void extensao();
    void outros();
    void editais();
    void situacoes();
    void bolsistas();
    void auxiliares();
    void relatorios();
    void devolvePareceres();
    void pareceres();
    void falhaDeDocumento();

    fb::Database &local_;
    fb::Transaction &tr_;
    fb::Database &central_;
    int codPessoa_;
    bool professor_;
    int central_k_ = 0; // the project's central key
    int anterior_ = 0;  // the local key of the copy being replaced (0: none)
    int novo_ = 0;      // the local key of the received copy
    QStringList semPlano_;
    // Reports and opinions written here and not sent, set aside while the
    // project is replaced: their key, the central key of their plan, the
    // plan's title, their own central key (0: never sent), and what tells
    // them apart from the university's rows: the holder and type of a
    // report, the report (local and central keys) and advisor of an opinion.
    struct Guardado {
        int chave = 0;
        int planoCentral = 0;
        QString plano;
        int imp = 0;
        int pessoa = 0;
        QString tipo;
        int relatorio = 0;
        int relatorioCentral = 0;
    };
    QList<Guardado> guardadosRel_, guardadosPar_;
    // The local plans received, by central key, and the local reports by
    // the central key of their university version.
    QHash<int, int> planos_, relatoriosLocais_;
    // Central rows read during this receiving, by select and key.
    QHash<QString, QList<envio::Linha>> lidas_;
};

// The receiving of one project as the receiving window runs it: its
// activity rows collected while it runs and written together on the
// central connection afterwards (also when it fails), one round trip
// instead of a server-time query, an insert and a commit each.
bool recebeComAtividades(RecebeProjeto &r, AtividadesEnvio &atividades, int codProjetoCentral);

} // namespace transfer
