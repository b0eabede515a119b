#pragma once

#include <QObject>
#include <QPointer>

class QMdiArea;

namespace quelmora::tools {

class F_dim;
class F_dim2;
class F_func;
class F_param;
class F_parref;
class ToolForm;

// The engineering tools of one main window: each window has at most one instance, a child
// window of the document area; opening it again brings the same window forward with its texts.
class ToolWindows final : public QObject
{
    Q_OBJECT

public:
    explicit ToolWindows(QMdiArea* area, QObject* parent = nullptr);

    F_dim* ShowUnits(); // "Unit converter (part 1)..."
    F_dim2* ShowUnits2(); // "Unit converter (part 2)..."
    F_func* ShowFunctions(); // "Functions..."
    F_param* ShowParameters(); // "Parameters..."
    F_parref* ShowTables(); // "Tables..."

private:
    void Add(ToolForm* form, bool fixedSize);
    void Raise(ToolForm* form);
    template <typename Form> Form* Show(QPointer<Form>& slot);

    QMdiArea* m_area;
    QPointer<F_dim> m_dim;
    QPointer<F_dim2> m_dim2;
    QPointer<F_func> m_func;
    QPointer<F_param> m_param;
    QPointer<F_parref> m_parref;
};

} // namespace quelmora::tools
