#pragma once

#include "projects/UDMDadosProjetos.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace projects {

class PainelInsercao;

// The tabs 102 to 110 of "Dados do Projeto" (the edital tab has its own
// file). Each keeps its fields; the window fills and switches them.

// "Identificação"
class AbaIdentificacao : public QWidget {
    Q_OBJECT
public:
    explicit AbaIdentificacao(QWidget *parent = nullptr);
    QLineEdit *edTitulo;
    QLineEdit *edSubtitulo;
    QComboBox *rxCampusProjeto;
};

// "Dados Básicos": the research group choice shows its type and areas and
// rebuilds the sub-areas.
class AbaDadosBasicos : public QWidget {
    Q_OBJECT
public:
    AbaDadosBasicos(TDMDadosProjetos &dm, QWidget *parent = nullptr);
    void recarregaGrupos(int pessoa, bool somenteAtivos);
    void escolheGrupo();

    QLineEdit *edCHSemanal;
    QLineEdit *dtInicio;
    QLineEdit *dtTermino;
    QComboBox *rxGrupoPesquisa;
    QLabel *lbTipoGrupo;
    QLabel *lbGArea;
    QLabel *lbArea;
    QComboBox *rxLinhaPesquisa;
    QComboBox *rxSubArea;

private:
    TDMDadosProjetos &dm_;
    ListaOpcoes grupos_;
    int pessoa_ = 0;
};

// "Arquivo"
class AbaArquivo : public QWidget {
    Q_OBJECT
public:
    explicit AbaArquivo(QWidget *parent = nullptr);
    QPlainTextEdit *mmResumo;
    QLabel *lbPalavras;
    QLineEdit *edPalavrasChave;
    QLineEdit *feArquivo;
    QPushButton *BtProcuraArquivo;   // the file dialog of feArquivo
    QPushButton *BtVisualizarArquivo;

private:
    // "Resumo do Projeto:" changed: the word count beside the caption, and
    // the warning while it stays above the limit.
    void resumoMudou();
};

// "Comitê de Ética"
class AbaComiteEtica : public QWidget {
    Q_OBJECT
public:
    explicit AbaComiteEtica(QWidget *parent = nullptr);
    // Shows the questionnaire of the data module's CDSCEP.
    void mostraQuestionario(const QList<LinhaCEP> &cep);
    QTableWidget *gridCEP;
    QPlainTextEdit *mmObsCEP;
    PainelInsercao *documentos;  // treeDocumentos
    QLineEdit *edNumDocumento;
    QComboBox *rxDocOrgaos;
};

// "Equipe"
class AbaEquipe : public QWidget {
    Q_OBJECT
public:
    explicit AbaEquipe(QWidget *parent = nullptr);
    QLabel *lbCoordenador;
    PainelInsercao *orientadores;  // TreeOrientadores
    QComboBox *rxOrientadores;
    QLineEdit *edCHOrientador;
    PainelInsercao *auxiliares;    // TreeAuxiliares
    QComboBox *rxAuxiliares;
    QLineEdit *edCHAuxiliar;
    PainelInsercao *participantes; // treeParticipantes
    QComboBox *rxTipoParticipante;
    QLineEdit *edNomeParticipante;
    QLineEdit *edCHParticipante;
};

// "Parcerias"
class AbaParcerias : public QWidget {
    Q_OBJECT
public:
    explicit AbaParcerias(QWidget *parent = nullptr);
    PainelInsercao *entidades;     // treeEntidades
    QLineEdit *edEntidade;
};

// "Vínculos"
class AbaVinculos : public QWidget {
    Q_OBJECT
public:
    explicit AbaVinculos(QWidget *parent = nullptr);
    PainelInsercao *projetos;      // treeVincProjetos (panels of their own)
    QWidget *pnVincProjeto;        // candidate projects of the central database
    QComboBox *rxProjetoVinculo;
    QPushButton *BtConfirmaVincProjeto;
    QPushButton *BtAddOutraInst;   // "Ad. Projetos outras Inst."
    QWidget *pnOutraInst;
    QLineEdit *edTituloOutraInst;
    QLineEdit *edInstituicaoOutra;
    QPushButton *BtConfirmaOutraInst;
    // Shows a panel of its own in the list's place, or the list again.
    void mostraPainelProjetos(QWidget *painel);
    PainelInsercao *orgaos;        // treeVincOrgaos
    QComboBox *rxVincOrgaos;
    PainelInsercao *cursos;        // treeVincCursos
    QComboBox *rxVincCursos;
};

// "Recursos"
class AbaRecursos : public QWidget {
    Q_OBJECT
public:
    explicit AbaRecursos(QWidget *parent = nullptr);
    QTableWidget *gridRecursos;
    QWidget *pnRecurso;
    QComboBox *rxRecursos;
    QLineEdit *edValorRecurso;
    QPushButton *BtConfirmaRecurso;
    QPushButton *BtAddRecurso;
    QPushButton *BtExcRecurso;
};

// "Subprojetos/PTB's"
class AbaPlanos : public QWidget {
    Q_OBJECT
public:
    explicit AbaPlanos(QWidget *parent = nullptr);
    QTableWidget *gridPlanos;
    QPushButton *BtAddPlano;
    QPushButton *BtAltPlano;
    QPushButton *BtExcPlano;
    QPushButton *BtVisualizaPlano;
    QWidget *pnPlano;
    QLineEdit *edTituloPlano;
    QComboBox *rxCampusPlano;
    QLineEdit *feArquivoPlano;
    QPushButton *BtProcuraArquivoPlano; // the file dialog of feArquivoPlano
    QPushButton *BtConfirmaPlano;
};

} // namespace projects
