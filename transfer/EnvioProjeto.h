#pragma once

#include "fb/Transaction.h"
#include "transfer/LoteCentral.h"
#include "transfer/MapaProjeto.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace fb {
class Database;
class Error;
class Query;
} // namespace fb

namespace transfer {

// What a sending refused after telling the user why (a checksum that did
// not match, a project being sent from another machine): the sending of
// that project ends and nothing of it stays centrally.
struct EnvioRecusado {
    QString motivo;
};

// The refusal of a project whose central rows another connection holds (a
// sending from another machine, or anyone writing them right now).
QString textoEmUsoNaReitoria(const QString &titulo);
// True for the errors of a row another transaction holds.
bool linhaEmUso(const fb::Error &e);

// The sending of one project's records to the central database.
//
// Everything one sending writes centrally is one central transaction,
// committed by conclui(); the project's row is locked first, so a second
// machine sending the same project is refused instead of mixed with this
// one. The central keys of keyed rows (project, file, plans, holders) are
// drawn from their generators and reserved locally (PROJ_RESERVA_IMP)
// before the central write, and the central rows are written as
// update-or-insert on those keys: a sending repeated after a fault at any
// point finds what the earlier one did and ends with exactly one central
// copy of every row. A row's remote-key column receives its key, and the
// change flags go back to 'N', only in the local transaction that follows
// the central commit: until then the row is, locally, what it was before
// (never sent, or changed since its sending). Every time stamp of one
// sending is the one server time read when it starts.
//
// Before writing, inside the locked transaction, every central row the
// sending would update or delete is checked: a row that was stored and is
// gone (deleted by the university) is not created again, and a key that
// points at another project's row, or at a project that is not the user's,
// refuses the sending (EnvioRecusado) with nothing written.
//
// Over a slow link the round trips are the cost: the statements are
// prepared once per sending, the child rows (and every other statement
// whose result nothing waits for) go in blocks of many statements, sent
// only when a check waits for them or at the commit, the lock, the server
// time and every key the
// sending may draw come in one round trip when it starts, and documents
// travel as blobs in large segments.
class EnvioProjeto {
public:
    // The local database and transaction of the main window; the central
    // connection of the sending window; the user (owner of the plans sent).
    EnvioProjeto(fb::Database &local, fb::Transaction &trLocal, fb::Database &central, int codPessoa);
    ~EnvioProjeto(); // rolls back what was not concluded

    // Transfer-log lines ("" is an empty line) and activity rows (progress,
    // central database, type 2, project 0); both may be left unset.
    std::function<void(const QString &)> linhaLog;
    std::function<void(const QString &)> atividade;

    // Starts the sending of a local project under the call: the central
    // transaction, the lock on the central project row, the checks of the
    // rows the sending would write, the server time and the keys it may
    // draw. Throws EnvioRecusado when the project may not be written.
    void inicia(int codProjeto, int editalAtual);

    // The record groups, in the order a full sending runs them.
    void ENVIAPRINCIPAL();  // project record, calls, funding sources, file
    void ENVIA_PLANO();     // calls and funding again, then the work plans of the current call
    void ENVIAAUXILIARES(); // courses, documents, modalities, advisors, auxiliaries, questionnaire
    void ENVIAOUTROS();     // partners, linked projects and areas, resources, participants
    void ENVIAEXT();        // extension record, its children, event, dates and fees
    void ENVIABOLSISTAS();  // scholarship holders

    // Commits the central transaction, then writes the transfer state back
    // into the local rows and commits them. `antes` may add statements of
    // its own to the last block (the activity rows of the sending).
    // `fim` runs inside the central transaction after every statement of
    // the sending has reached the server, just before the commit (the
    // receipt's protocols are registered there).
    void conclui(const std::function<void(LoteCentral &)> &antes = {},
                 const std::function<void(fb::Database &, fb::Transaction &)> &fim = {});
    // Rolls the central transaction back (nothing of this sending stays).
    void desfaz();

    int codProjeto() const { return codProjeto_; }
    int codProjetoImp() const { return codProjetoImp_; }
    int codPlanoImp() const { return codPlanoImp_; }
    int editalAtual() const { return editalAtual_; }
    const QDateTime &dataHora() const { return agora_; }
    fb::Transaction &transacaoCentral() { return tr_; }

private:
    void log(const QString &linha, bool embranco = true);
    void registra(const QString &texto);
    int geraChave(const char *gerador);
    QList<int> geraChaves(const QList<std::pair<const char *, int>> &pedidos);
    int chaveConhecida(const mapa::TabelaComChave &t, int local, int remoto) const;
    fb::Query &central(const QString &sql);
    void gravaLocal(const QString &sql, const std::function<void(fb::Query &)> &parametros);
    // The central key a local row goes under: its remote key when it was
    // stored, else the key reserved for it by an earlier attempt, else a
    // new one (`nova`, or drawn), reserved now (committed locally unless
    // `comita` is false: then the caller commits before the central write
    // goes out). Once the sending commits, the key moves into the row's
    // remote-key column.
    int chaveCentral(const mapa::TabelaComChave &t, int local, int remoto, int nova = 0, bool comita = true);
    // After the central commit: the reservation goes, and the key moves into
    // the remote-key column (`gravaImp`; else the caller's write-back sets it).
    void confirmaChave(const mapa::TabelaComChave &t, bool gravaImp, int local, int chave);
    void leReservas();
    QString tituloProjeto();
    void depois(const QString &sql, const std::function<void(fb::Query &)> &parametros);
    void editais();
    void financiamentos();
    void arquivo();
    void verificaArquivo(int codArquivoImp);
    QList<int> planosComErro(const QList<int> &chaves);
    [[noreturn]] void recusaPlano();
    // A child table replaced under its parent: the central rows of the
    // parent deleted, the local rows inserted under the parent's central key.
    void substitui(const mapa::TabelaFilha &t, const char *chavePai, int localPai, int centralPai);
    void planos();
    void extensao();

    fb::Database &local_;
    fb::Transaction &trLocal_;
    fb::Database &db_;
    fb::Transaction tr_;
    int codPessoa_;
    int codProjeto_ = 0;
    int codProjetoImp_ = 0;
    int codPlanoImp_ = 0;
    int editalAtual_ = 0;
    QDateTime agora_;
    // Keys reserved locally by earlier attempts, by table and local key.
    QHash<QPair<QString, int>, int> reservas_;
    // Keys drawn when the sending started, by generator: the next one and how many are left.
    QHash<QByteArray, std::pair<int, int>> reserva_;
    bool iniciado_ = false;
    // Local write-backs that wait for the central commit.
    QList<std::function<void()>> depois_;
    // Central statements prepared once per sending, by text.
    QList<std::pair<QString, std::shared_ptr<fb::Query>>> preparadas_;
    // Central statements of the current record group, sent at its end.
    LoteCentral lote_;
};

} // namespace transfer
