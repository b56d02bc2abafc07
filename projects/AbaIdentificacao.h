#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace projects {

// "Identificação": the title, the subtitle and the project's campus.
class AbaIdentificacao : public QWidget {
    Q_OBJECT

public:
    explicit AbaIdentificacao(QWidget *parent = nullptr);

    QLineEdit *edTitulo;
    QLineEdit *edSubtitulo;
    QComboBox *rxCampusProjeto;
};

} // namespace projects
