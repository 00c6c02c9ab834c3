/*
 * Keeps one installed FileDialog behind a global pointer. When nothing else is installed, the
 * pointer falls back to a chooser that answers every request as cancelled. The helpers build open
 * and save requests for it, and chooseFileToSaveAs asks chosenFilter() right after choose() so the
 * index belongs to that answer. ScriptedFileDialog saves the chooser installed before it and puts
 * it back when destroyed, so scripted dialogs must end in reverse order of creation.
 */
#include "platform/FileDialog.h"

namespace {

class CancellingFileDialog : public FileDialog {
public:
    QStringList choose(const FileDialogRequest &) override { return {}; }
};

CancellingFileDialog g_cancelling;
FileDialog *g_current = &g_cancelling;

} // namespace

FileDialog &fileDialog()
{
    return *g_current;
}

void setFileDialog(FileDialog *dialog)
{
    // Null falls back to the cancelling chooser, so fileDialog() never dereferences null.
    g_current = dialog ? dialog : &g_cancelling;
}

QStringList chooseFilesToOpen(const QString &filter, const QString &defaultExtension)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::OpenFiles;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    return fileDialog().choose(request);
}

QString chooseFileToSave(const QString &filter, const QString &defaultExtension, const QString &initialName)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::SaveFile;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.initialName = initialName;
    // value(0) gives an empty string when the list is empty, which is how a cancelled dialog
    // answers.
    return fileDialog().choose(request).value(0);
}

SaveChoice chooseFileToSaveAs(const QString &filter, const QString &defaultExtension, const QString &initialName)
{
    SaveChoice choice;
    choice.path = chooseFileToSave(filter, defaultExtension, initialName);
    // Must follow the choose() call above, because the chooser reports the filter of its last
    // answer.
    choice.filterIndex = fileDialog().chosenFilter();
    return choice;
}

QString qtNameFilter(const QString &windowsFilter)
{
    // "A (*.a)|*.a|B (*.*)|*.*||" splits into four pieces, since the empty ones after "||" are
    // dropped; a final name with no pattern piece is skipped by the loop bound.
    const QStringList parts = windowsFilter.split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        if (name.endsWith(u')') && name.contains(u'('))
            name = name.left(name.lastIndexOf(u'(')).trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" means every file on Windows; here it would skip names without a dot.
        patterns.replaceInStrings(QStringLiteral("*.*"), QStringLiteral("*"));
        filters.append(name + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

ScriptedFileDialog::ScriptedFileDialog() : m_previous(&fileDialog())
{
    setFileDialog(this);
}

ScriptedFileDialog::~ScriptedFileDialog()
{
    setFileDialog(m_previous);
}

QStringList ScriptedFileDialog::choose(const FileDialogRequest &request)
{
    requests.push_back(request);
    // Reset on every request, so an answer without a prepared filter reports 0. A prepared filter
    // is consumed even when no answer is left.
    m_chosenFilter = 0;
    if (!chosenFilters.empty()) {
        m_chosenFilter = chosenFilters.front();
        chosenFilters.erase(chosenFilters.begin());
    }
    if (answers.empty())
        return {};
    QStringList answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}
