/*
 * Shows the logged-in person's scholarship report assessment results from the university's
 * database as a printable listing. Its button asks for confirmation, connects, runs
 * EXIBE_RESULTADO_RELATORIOS with the person's code and logs the entry; on an empty result it
 * warns, logs and aborts. Otherwise listagemResultadoRelatorios turns the rows into one group per
 * plan, and the document goes to imprime or to the print preview. The grade flag lives at
 * namespace scope, so it carries over between rows and between calls. Closing the window
 * disconnects.
 */
#include "consult/UResultRelatorio.h"

#include "consult/ListagensPesqProj.h"

#include "app/AppIdentity.h"
#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/CriaLog.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "app/WaitPanel.h"
#include "fb/Query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace consult {

namespace {

// Whether the grades are printed, as the last row that decided it left it.
bool mostraNotas = false;

} // namespace

// Rows must arrive ordered by plan, because a new group starts whenever COD_PLANO differs from the
// previous row's; unsorted rows would split one plan into several groups. Every row, including the
// one that opens a group, adds one opinion block to the current group.
print::Listagem listagemResultadoRelatorios(fb::Query &q, const QString &impressao)
{
    auto texto = [&q](const char *c) { return q.field(QLatin1String(c)).asString(); };
    print::Listagem l;
    l.titulo = QStringLiteral("Resultados Avaliação Relatórios de Bolsistas");
    l.tituloDocumento = l.titulo;
    l.impressao = impressao;
    int plano = -1;
    for (; !q.eof(); q.next()) {
        // A null MOSTRAR_NOTAS gives -1 and leaves mostraNotas as the previous row, or the
        // previous call, left it; for example, values 1, null, 0 give shown, shown, hidden.
        const int mostrar = q.field(QStringLiteral("MOSTRAR_NOTAS")).isNull()
            ? -1
            : q.field(QStringLiteral("MOSTRAR_NOTAS")).asInt();
        if (mostrar == 1)
            mostraNotas = true;
        else if (mostrar == 0)
            mostraNotas = false;
        const int p = q.field(QStringLiteral("COD_PLANO")).asInt();
        // The isEmpty test makes the first row always open a group, whatever its plan code is
        // compared with.
        if (l.grupos.isEmpty() || p != plano) {
            plano = p;
            // The overall grade goes before the priority in "Resultado Final" only if grades are
            // shown at the row that opens the group.
            const QString geral = mostraNotas ? nota(q.field(QStringLiteral("NOTA_GERAL")).asDouble()) + u' ' : QString();
            print::GrupoListagem g;
            g.cabecalho = {{QStringLiteral("Código do Projeto:"), texto("COD_PROJETO")},
                           {QStringLiteral("Projeto:"), texto("TITULO_PROJETO")},
                           {QStringLiteral("Edital:"), texto("NUM_EDITAL") + QStringLiteral(" - ") + texto("MODALIDADE")},
                           {QStringLiteral("Orientador:"), texto("PESQUISADOR")},
                           {QStringLiteral("Unidade da ZUV:"), texto("CAMPUS")},
                           {QStringLiteral("Plano de Trabalho:"), texto("TITULO_PLANO")},
                           {QStringLiteral("Nome do Bolsista:"), texto("BOLSISTA")},
                           {QStringLiteral("Resultado Final:"), geral + texto("PRIORIDADE")}};
            // The footer is two empty lines followed by the consultation notice.
            g.rodape = {{}, {}, {QString(), kAvisoConsulta}};
            l.grupos << g;
        }
        QString parecer = texto("PARECER");
        // Carriage-return/line-feed pairs become a single line feed, so each break in the opinion
        // prints as one line break.
        parecer.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Each block opens with a heading numbered by the assessor's code, then the grade when
        // shown, then the assessment and the opinion text.
        QList<print::LinhaListagem> b{{QString(),
                                       QStringLiteral("Parecer do Avaliador Nº ")
                                           + doisDigitos(q.field(QStringLiteral("COD_AVALIADOR")).asInt()),
                                       true}};
        if (mostraNotas)
            b << print::LinhaListagem{QStringLiteral("Nota da Avaliação: "),
                                      nota(q.field(QStringLiteral("NOTA_PROJETO")).asDouble())};
        b << print::LinhaListagem{QString(), texto("AVALIACAO")} << print::LinhaListagem{QString(), parecer};
        // The block is added to the last group, which is the group of this row's plan.
        l.grupos.last().blocos << b;
    }
    return l;
}

TFResultRelatorio::TFResultRelatorio(QWidget *parent)
    : app::ChildWindow(parent)
{
    setObjectName(QStringLiteral("FResultRelatorio"));
    setWindowTitle(QStringLiteral("Resultados Avaliação Relatórios de Bolsistas"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Resultados Avaliação Relatórios de Bolsistas"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    titulo->setFont(f);
    titulo->setWordWrap(true);
    raiz->addWidget(titulo);
    raiz->addStretch();
    auto *botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Conectar e Visualizar Resultado"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BtFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtFechar->setObjectName(QStringLiteral("BtFechar"));
    botoes->addWidget(BitBtn1);
    botoes->addStretch();
    botoes->addWidget(BtFechar);
    raiz->addLayout(botoes);
    resize(460, 160);

    app::connectAction(BitBtn1, &QPushButton::clicked, this, &TFResultRelatorio::VISUALIZARESULTADO);
    // "Fechar" collapses the side bar's groups as well; closing unlocks the main window.
    app::connectAction(BtFechar, &QPushButton::clicked, this, [this] {
        shell().FechaBar();
        close();
    });
}

TFResultRelatorio::~TFResultRelatorio() = default;

void TFResultRelatorio::aoFechar()
{
    DBReitoria0.desconecta();
}

void TFResultRelatorio::VISUALIZARESULTADO()
{
    app::Shell &s = shell();
    if (app::message(QStringLiteral("ATENÇÃO!!!\r\rVocê precisa estar conectado na Internet.\r\rEsta operação pode "
                                    "levar alguns minutos dependendo da velocidade da sua conexão\r\rDeseja Continuar !!"),
                     app::Icon::Warning, app::Buttons::YesNo, app::kAppTitle, this)
        != app::Answer::Yes)
        return;
    // The connection is made before the query is built on it.
    DBReitoria0.conecta(shell(), this);
    fb::Query q(DBReitoria0, QStringLiteral("Select * From EXIBE_RESULTADO_RELATORIOS(:COD_PESSOA)"));
    {
        // The wait panel lasts only for the open and the entry log, because the scope ends before
        // any message box appears.
        app::PainelAguarde aguarde = this->aguarde(QStringLiteral("Aguarde ..."));
        q.setInt(QStringLiteral("COD_PESSOA"), s.CodPessoaLogada);
        q.open();
        app::CRIALOG(&shell(), DBReitoria0, 0, QStringLiteral("Verificação Situação de Relatórios - Entrada"), 18);
    }
    // End of data right after the open means the procedure returned no rows.
    if (q.eof()) {
        app::message(QStringLiteral("Período para visualização dos resultados fora de prazo! \rSem Relatórios avaliados "
                                    "no período"),
                     app::Icon::Warning, app::Buttons::Ok, app::kAppTitle, this);
        app::CRIALOG(&shell(), DBReitoria0, 0, QStringLiteral("Verificação Situação de Relatórios - Período Inválido"), 18);
        // The throw stops the action here, after the warning and the log entry.
        throw app::SilentAbort();
    }
    // The print timestamp comes from DATAHORA on the connection, not from the local clock.
    const QString impressao = app::DATAHORA(DBReitoria0).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const print::Listagem l = listagemResultadoRelatorios(q, impressao);
    const print::Documento d = print::documento(l);
    // When imprime is set, it receives the document; otherwise the document opens in the preview
    // at page width.
    if (imprime)
        imprime(d, print::Zoom::LarguraPagina);
    else
        print::mostraPreview(d, print::Zoom::LarguraPagina, this);
    // The print log entry is written only after the document has been handed off.
    app::CRIALOG(&shell(), DBReitoria0, 0, QStringLiteral("Verificação Situação de Relatórios - Impressão"), 18);
}

} // namespace consult
