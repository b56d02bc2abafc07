// The nomination window inside the main window: dragged past any edge of
// the client area it stops flush with that edge; at the sizes people use
// (1024 x 768 and the main window's own 1000 x 700) and after maximising and
// restoring the window or the main window, it lies inside the client area,
// none of its controls is cut or squeezed, the longest modality and call
// show whole, the empty grid's captions too, and what the user typed stays.
#include "AmbienteJanela.h"
#include "Geometria.h"

#include "consult/UIndBolsista.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

using principal::TFormPrincipal;
using consult::TFIndBolsista;

namespace {

QStringList cortes(const QWidget *janela)
{
    return testsupport::cortes(janela) + testsupport::textosCortados(janela);
}

} // namespace

class TstIndBolsistaJanela : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormPrincipal> w_;
    std::unique_ptr<testsupport::ScriptedMessages> msg_;
    QPointer<TFIndBolsista> f_;
    QMdiSubWindow *sub_ = nullptr;

    QWidget *area() const { return sub_->parentWidget(); }
    bool dentro() const { return QRect(QPoint(0, 0), area()->size()).contains(sub_->geometry()); }

private slots:
    void init()
    {
        msg_ = std::make_unique<testsupport::ScriptedMessages>();
        w_ = testsupport::janelaPrincipal(QString(), 1); // no database: the window only lays itself out
        f_ = testsupport::abreJanela<TFIndBolsista>(*w_, QStringLiteral("IndicaodeBolsista1"));
        QVERIFY(f_);
        sub_ = qobject_cast<QMdiSubWindow *>(f_->parentWidget());
        QVERIFY(sub_);
    }

    void cleanup()
    {
        delete f_.data();
        w_.reset();
        msg_.reset();
    }

    // Past the right, left, top and bottom edges.
    void arrastadaParaFora()
    {
        const QSize a = area()->size();
        const QSize tamanho = sub_->size();
        sub_->move(a.width() - 30, 15);
        QCOMPARE(sub_->geometry().right(), a.width() - 1);
        QCOMPARE(sub_->y(), 15);
        QCOMPARE(sub_->size(), tamanho);
        sub_->move(-40, -25);
        QCOMPARE(sub_->pos(), QPoint(0, 0));
        sub_->move(5, a.height() + 100);
        QCOMPARE(sub_->geometry().bottom(), a.height() - 1);
        QCOMPARE(sub_->x(), 5);
    }

    void tamanhos_data()
    {
        QTest::addColumn<QSize>("principal");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1000x700") << QSize(1000, 700);
    }
    void tamanhos()
    {
        QFETCH(QSize, principal);
        w_->resize(principal);
        QCoreApplication::processEvents();
        f_->edCargaHoraria->setText(QStringLiteral("25"));
        // the longest texts of the university's calls
        f_->edModalidade->setText(QStringLiteral("Iniciação Científica - Ações Afirmativas"));
        f_->edEdital->setText(QStringLiteral("004/2025 - Pesquisa Fluxo Contínuo"));
        QCoreApplication::processEvents();
        QVERIFY(dentro());
        QCOMPARE(cortes(f_), QStringList{});

        sub_->showMaximized();
        QCoreApplication::processEvents();
        QCOMPARE(cortes(f_), QStringList{});
        sub_->showNormal();
        QCoreApplication::processEvents();
        QVERIFY(dentro());
        QCOMPARE(cortes(f_), QStringList{});

        // the main window maximised, the window moved to its far corner,
        // then the main window restored: the window comes back inside
        w_->showMaximized();
        QCoreApplication::processEvents();
        sub_->move(area()->width() - sub_->width(), area()->height() - sub_->height());
        w_->showNormal();
        w_->resize(principal);
        QCoreApplication::processEvents();
        QVERIFY(dentro());
        QCOMPARE(cortes(f_), QStringList{});
        QCOMPARE(f_->edCargaHoraria->text(), QStringLiteral("25"));
    }
};

QTEST_MAIN(TstIndBolsistaJanela)
#include "tst_indbolsista_janela.moc"
