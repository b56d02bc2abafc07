// The window's dealings with its tabs: the insertion panels and grids that
// hold the window while they are open, what the tabs ask of the window (the
// project's keys for the plan rules, the candidate projects of the central
// database), and the keys and exit checks of the fields.
#include "projects/UDadosProjetos.h"

#include "projects/AbaArquivo.h"
#include "projects/AbaCaracterizacao.h"
#include "projects/AbaComiteEtica.h"
#include "projects/AbaDadosBasicos.h"
#include "projects/AbaDadosComplementares.h"
#include "projects/AbaDoEdital.h"
#include "projects/AbaEquipe.h"
#include "projects/AbaParcerias.h"
#include "projects/AbaPlanos.h"
#include "projects/AbaRecursos.h"
#include "projects/AbaVinculos.h"
#include "projects/PainelInsercao.h"
#include "projects/UDMDadosProjetos.h"
#include "projects/Validacao.h"

#include "app/Application.h"
#include "app/ConectaReitoria.h"
#include "app/IniciaBD.h"
#include "app/MessageService.h"
#include "app/Shell.h"
#include "fb/Database.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace projects {

void TFDadosProjetos::ligaAbas()
{
    for (PainelInsercao *p : {abaEdital_->fontes, abaComiteEtica_->documentos, abaEquipe_->orientadores,
                              abaEquipe_->auxiliares, abaEquipe_->participantes, abaParcerias_->entidades,
                              abaVinculos_->orgaos, abaVinculos_->cursos, abaCaracterizacao_->departamentos,
                              abaDadosComplementares_->publico})
        registraPainel(p);
    paineis_ << abaVinculos_->projetos; // panels of their own, outside the mechanism
    for (AbaComGrade *aba : std::initializer_list<AbaComGrade *>{abaRecursos_, abaPlanos_}) {
        app::connectAction(aba, &AbaComGrade::painelAberto, this, &TFDadosProjetos::painelAbriu);
        app::connectAction(aba, &AbaComGrade::painelFechado, this, &TFDadosProjetos::painelFechou);
    }

    abaPlanos_->projeto = [this] {
        return ProjetoDosPlanos{codProjeto, codProjetoImp, codPessoa, abaEdital_->rxEdital->currentText()};
    };
    abaVinculos_->buscaCandidatos = [this] { buscaCandidatos(); };
}

void TFDadosProjetos::registraPainel(PainelInsercao *p)
{
    paineis_ << p;
    app::connectAction(p, &PainelInsercao::painelAberto, this, &TFDadosProjetos::painelAbriu);
    app::connectAction(p, &PainelInsercao::painelFechado, this, &TFDadosProjetos::painelFechou);
}

void TFDadosProjetos::painelAbriu(QWidget *origem)
{
    // The open panel keeps its page on screen and holds the saving, the
    // closing and the navigation until it closes.
    painelAberto = true;
    QWidget *w = origem;
    while (w && !w->property(NumeroAba).isValid())
        w = w->parentWidget();
    abaPainel = w;
    BtGravar_->setEnabled(false);
    BtFechar_->setEnabled(false);
    treeAbas_->setEnabled(false);
}

void TFDadosProjetos::painelFechou()
{
    painelAberto = false;
    abaPainel = nullptr;
    BtGravar_->setEnabled(true);
    BtFechar_->setEnabled(true);
    treeAbas_->setEnabled(true);
}

void TFDadosProjetos::buscaCandidatos()
{
    fb::Database &reitoria = dm_->DBReitoria();
    app::conectaReitoria(shell(), reitoria, this); // kept until the editor closes
    app::PainelAguarde aguarde(QStringLiteral("Aguarde ..."), this);
    dm_->buscaCandidatos(codPessoa, codProjetoImp);
}

// ---- Keys and exit checks of the fields ----------------------------------------------

void TFDadosProjetos::instalaTeclas()
{
    camposDigitos_ = {abaDadosBasicos_->edCHSemanal,           abaEquipe_->edCHOrientador,
                      abaEquipe_->edCHAuxiliar,                abaEquipe_->edCHParticipante,
                      abaDadosComplementares_->edQuantidade,   abaDadosComplementares_->edVagasMin,
                      abaDadosComplementares_->edVagasMax,     abaDadosComplementares_->edCargaHoraria,
                      abaDadosComplementares_->edFrequencia};
    for (QTabWidget *t : {PgDados_, pgExtensao_}) {
        for (QLineEdit *e : t->findChildren<QLineEdit *>())
            if (!qobject_cast<QComboBox *>(e->parentWidget()))
                e->installEventFilter(this);
        for (QComboBox *c : t->findChildren<QComboBox *>())
            c->installEventFilter(this);
    }
    treeAbas_->viewport()->installEventFilter(this);
}

bool TFDadosProjetos::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::FocusOut) {
        // Another program taking the focus, or a popup of the field itself,
        // is not the user leaving the field.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(ev)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            saidaDeCampo(obj);
        return QWidget::eventFilter(obj, ev);
    }
    if (obj == treeAbas_->viewport() && saidaRecusada_
        && (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick
            || ev->type() == QEvent::MouseButtonRelease))
        return true; // the click that took the focus from a refused field does not change the tab
    if (ev->type() != QEvent::KeyPress)
        return QWidget::eventFilter(obj, ev);
    auto *tecla = static_cast<QKeyEvent *>(ev);
    if (obj == gridLocaliza_) {
        if (!tecla->text().isEmpty() && (tecla->text().at(0).isPrint() || tecla->key() == Qt::Key_Return
                                          || tecla->key() == Qt::Key_Enter)) {
            AbreProjeto();
            return true;
        }
        return QWidget::eventFilter(obj, ev);
    }
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        auto *campo = qobject_cast<QWidget *>(obj);
        // the next control in tab order that can take the focus
        for (QWidget *w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()
                && w->window() == campo->window()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        return true;
    }
    const QString texto = tecla->text();
    const bool caractere = !texto.isEmpty() && texto.at(0).isPrint() && !(tecla->modifiers() & Qt::ControlModifier);
    if (obj == abaArquivo_->feArquivo && caractere)
        return true; // the file comes only through the dialog
    if (camposDigitos_.contains(obj) && caractere) {
        for (QChar c : texto)
            if (c < u'0' || c > u'9')
                return true;
    }
    return QWidget::eventFilter(obj, ev);
}

void TFDadosProjetos::saidaDeCampo(QObject *campo)
{
    if (campo == abaArquivo_->edPalavrasChave) {
        const ResultadoValidacao r = verificaPalavrasChave(abaArquivo_->edPalavrasChave->text());
        if (!r) {
            saidaRecusada_ = true;
            app::message(r.mensagem, r.icone, app::Buttons::Ok, QString(), this);
            MostraCampo(r.foco, r.numeroAba);
            // The refusal holds for the rest of the event that moved the
            // focus (the click on the tree that follows it, say).
            QTimer::singleShot(0, this, [this] { saidaRecusada_ = false; });
        }
        return;
    }
    if (campo != abaDadosBasicos_->edCHSemanal && camposDigitos_.contains(campo)) {
        auto *e = static_cast<QLineEdit *>(campo);
        if (e->text().trimmed().isEmpty())
            e->setText(zeroSeVazio(e->text()));
        return;
    }
    auto *data = qobject_cast<QLineEdit *>(campo);
    if (!data || data->inputMask().isEmpty())
        return;
    const QDate valor = QDate::fromString(data->text(), QStringLiteral("dd/MM/yyyy"));
    if (!valor.isValid() && data->text().contains(QRegularExpression(QStringLiteral("\\d")))) {
        // a date the mask took but the calendar does not know
        app::message(QStringLiteral("Data inválida: ") + data->text(), app::Icon::Warning, app::Buttons::Ok,
                     QString(), this);
        data->clear();
        return;
    }
    if (campo == abaDadosBasicos_->dtTermino) {
        const ResultadoValidacao r = verificaDataTermino(
            QDate::fromString(abaDadosBasicos_->dtInicio->text(), QStringLiteral("dd/MM/yyyy")), valor);
        if (!r)
            app::message(r.mensagem, r.icone, app::Buttons::Ok, QString(), this);
    }
}

} // namespace projects
