#pragma once

#include "print/ComprovantesEnvio.h"

#include "app/ChildWindow.h"
#include "reports/TabelaMemoria.h"

#include <QPointer>
#include <QString>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace fb {
class Query;
}

namespace reports {

class TDMEnvio;

// What the report editor and the opinion editor share: the toolbar, the
// list of the rows of their local routine with its hint, the pages below
// it, the viewing of the report document, the sending module of each click
// and the closing steps. Each editor fills its pages and says how a row is
// shown and saved.
class EditorRelatorio : public app::ChildWindow {
    Q_OBJECT

public:
    // What tells the two editors apart.
    struct Definicao {
        QString caption;
        QString objectName;
        QString rotina;      // "RELATORIO_BOLSISTA"
        QString ordem;       // the list's order
        QString dica;        // the hint above the list
        QString enviar;      // caption of the send button
        QString perguntaNaoGravados;
        QString avisoNaoEnviado;
        QList<TabelaMemoria::Coluna> colunas;
        QStringList chave;
    };

    QPushButton *BtGravar = nullptr;
    QPushButton *BtEnviar = nullptr;
    QPushButton *BtFechar = nullptr;
    QLabel *lbDica = nullptr;
    // Shown while the university's time is not recent (no central connection
    // in this session, or none for more than a day).
    QLabel *lbRelogio = nullptr;
    QTableView *DBGrid1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    // On the first page: the titles of the current row's project and plan,
    // and the word count of the text the page edits.
    QLineEdit *edTituloProjeto = nullptr;
    QLineEdit *edTituloPlano = nullptr;
    QLabel *lbPalavras = nullptr;

    // Where the receipts are written (the suite folder unless set) and how
    // each one opens (through the system unless set).
    print::SaidaComprovante saida;

    TabelaMemoria *tabela() const { return tabela_; }
    // The current row of the list; -1 when the list is empty.
    int linhaAtual() const;
    void selecionaLinha(int linha);
    // Reopens the list for the user, on the same row as before (the edits
    // of the rows not saved stay), and loads the current row's controls.
    void abreLista();

protected:
    EditorRelatorio(const Definicao &d, QWidget *parent);

    // The controls of the current row (also with no row).
    virtual void carregaLinha() = 0;
    // Saves the current row; false when a check stopped it.
    virtual bool grava() = 0;

    // The first page's top: rows 0 and 1 of g the two titles, rows 2 and 3
    // the counted text (its caption `rotulo` with the word count at the
    // right, then the box, which takes the height left), all across
    // `colunas` columns. Returns the box.
    QPlainTextEdit *criaTitulosETexto(QGridLayout *g, QWidget *pagina, int colunas, const QString &rotulo,
                                      const QString &nome);
    // The titles of the current row.
    void mostraTitulos();
    // Saves the current row on this machine through the statement, its
    // parameters set by `parametros`, in the main window's transaction
    // (committed, or rolled back when anything fails); then the row counts
    // as saved and the list is read again.
    void gravaLinha(const QString &sql, const std::function<void(fb::Query &)> &parametros);
    // "Enviar": the current row's unsaved edits asked about first, then the
    // sending module's step `envio` for the row's call and project, and the
    // list read again however the sending ends.
    void envia(void (TDMEnvio::*envio)(int codEdital, int codPessoa, int codProjetoImp, int codProjeto));

    // Viewing: the chosen file, or else the stored document through the
    // suite folder's "<person>-RELATORIO.rtf", opened with its application.
    void visualiza(const QString &escolhido, const QByteArray &armazenado);
    // Asks to save the current row when it has unsaved edits (before a
    // sending); false when the user agreed and the save stopped.
    bool gravaAntesDeEnviar();

    // The current row may be changed now (its EDICAO is not 0).
    bool editavel() const;
    // After a change of a counted text (the abstract, the opinion) held in
    // the column `coluna` of the current row: on a row that may not be
    // changed the typing is undone at once (the stored text shown again,
    // through `mostra` when given); otherwise the text goes into the row,
    // `contagem` shows its word count, and above 700 words the message is
    // shown (the text stays as typed).
    void textoContadoAlterado(QPlainTextEdit *memo, QLabel *contagem, const QString &coluna,
                              QString (*mostra)(const QString &) = nullptr);

    // True while the controls are being filled from a row: their change
    // handlers leave the row alone.
    bool carregando() const { return carregando_; }
    // Fills the controls (the flag above set meanwhile).
    void preenche(const std::function<void()> &f);

    void showEvent(QShowEvent *ev) override;
    bool podeFechar() override;

    QVBoxLayout *layout_ = nullptr;
    TabelaMemoria *tabela_ = nullptr;

private:
    // A sending module of its own for this click (the one of the previous
    // click goes), writing its receipts as set above.
    TDMEnvio *novoEnvio();

    Definicao def_;
    QPointer<TDMEnvio> envio_;
    bool aberta_ = false;
    bool carregando_ = false;
};

// "c:\KEBO\<person>-RELATORIO.rtf": the temporary copy through which a
// stored report document is viewed.
QString arquivoVisualizacaoRelatorio(qint64 codPessoa);
// Writes the whole document over that file (creating its folder); false when
// the file cannot be written (open elsewhere).
bool gravaArquivoVisualizacao(const QString &caminho, const QByteArray &conteudo);
// The bytes of a file; false when it cannot be opened for reading (another
// program holds it, or it is gone).
bool leArquivo(const QString &caminho, QByteArray *conteudo);
// The text of a stored opinion as shown: an RTF document as its plain text.
QString textoParecer(const QString &parecer);
// A caption that keeps the width of its text.
QLabel *rotuloFixo(const QString &texto, QWidget *pai);

} // namespace reports
