// The application speaks Brazilian Portuguese also where the toolkit draws
// the window: the file dialogs and the standard buttons of message boxes.

#include "app/Application.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Only the texts Qt draws itself are checked; main creates the application first, so whatever
// language setup it does is in place before any slot runs.
class TstPortugues : public QObject {
    Q_OBJECT

private slots:
    void fileDialog()
    {
        QFileDialog d(nullptr, QStringLiteral("Anexar Arquivo"));
        // Qt's own dialog is needed, since only it has child labels and buttons to find by object
        // name.
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        QMap<QString, QString> labels;
        for (const QLabel *l : d.findChildren<QLabel *>())
            labels[l->objectName()] = l->text();
        QCOMPARE(labels.value(QStringLiteral("lookInLabel")), QStringLiteral("Procurar em:"));
        // The mnemonic ampersand is removed, and only the start is compared, so a trailing colon
        // or other ending still passes.
        QVERIFY2(labels.value(QStringLiteral("fileNameLabel")).remove(u'&').startsWith(QStringLiteral("Nome do arquivo")),
                 qPrintable(labels.value(QStringLiteral("fileNameLabel"))));
        auto *buttons = d.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Open)->text().remove(u'&'), QStringLiteral("Abrir"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    }

    void messageBoxButtons()
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Projetos de Pesquisa - ZUV - Projetos"),
                        QStringLiteral("Deseja enviar descrição deste erro para a Reitoria?"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Não"));
        // The default locale is Brazilian Portuguese for the whole run, not just for these
        // widgets.
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    }
};

int main(int argc, char **argv)
{
    app::TalvoApplication application(argc, argv);
    TstPortugues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_portugues.moc"
