#pragma once

#include "app/ConectaReitoria.h"
#include "app/ChildWindow.h"
#include "app/MessageService.h"
#include "fb/Database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace transfer {

// "Receber Projetos": the projects the central database offers the user
// (GRID_RECEBE_PROJETOS), ticked and received whole into the local database,
// replacing a copy already here once the user confirms. The deletions the
// university ordered (PROJ_EXCLUIDOS) are applied at every connection.
class TFRecebeProjetos : public app::ChildWindow {
    Q_OBJECT

public:
    explicit TFRecebeProjetos(QWidget *parent = nullptr);
    ~TFRecebeProjetos() override;

    // One project offered (CDSProjetos).
    struct Linha {
        int COD_PROJETO = 0; // central key
        QString TITULO;
        QString SITUACAO;
        QString TIPOPROJETO;
        QString RECEBE = QStringLiteral("N");
        QDateTime DATAHORA_IMP;
        QString DESCRICAO; // the modality
    };
    QList<Linha> CDSProjetos;

    app::ConexaoReitoria DBReitoria{app::kPainelReitoria};
    QTableWidget *DBGrid1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Conectar ao Servidor da Reitoria" / "Receber Projeto(s)"
    QPushButton *BitBtn2 = nullptr; // "Fechar"
    int tag() const { return tag_; }
    bool professor() const { return professor_; }

    void BitBtn1Click();
    void BitBtn2Click();
    // A: connects, applies the central deletions and lists.
    void conecta();
    // B: receives the ticked projects.
    void recebe();
    void alternaRecebe(int linha);

protected:
    void aoFechar() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void log(const QString &linha, bool embranco = true);
    void atividade(const QString &texto);
    void mostraLista();

    int tag_ = 0;
    bool professor_ = true;
    // The last receiving: projects received, and those skipped because their
    // central header was no longer active ("code - title").
    int recebidos_ = 0;
    QStringList naoRecebidos_;
};

// The closing box of a receiving: the plain "Recebimento de Projetos
// Concluído!" when nothing was skipped, else the projects that were not
// received, whether or not any other was.
struct ConclusaoRecebimento {
    QString texto;
    app::Icon icone;
};
ConclusaoRecebimento conclusaoRecebimento(int recebidos, const QStringList &naoRecebidos);

} // namespace transfer
