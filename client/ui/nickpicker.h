#pragma once

#include <QStringList>
#include <QToolButton>

#include <functional>

class QLineEdit;

namespace client {

// A button beside a nick field that lists the users online: the nick picked
// goes into the field, which can still be typed in. The list is read from
// its source each time it opens; with nobody online it says so.
class NickPicker : public QToolButton
{
    Q_OBJECT
public:
    using Source = std::function<QStringList()>;

    NickPicker(QLineEdit *field, QWidget *parent);

    void setSource(Source source) { m_source = std::move(source); }

private:
    void fillMenu();

    QLineEdit *m_field;
    Source m_source;
};

} // namespace client
