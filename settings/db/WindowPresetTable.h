#pragma once
// The named window presets in table G_Window. Every value is a bound parameter.

#include <QString>

#include <optional>
#include <vector>

class CAdoQuery;
class CAdoSession;

struct WindowPreset {
    int id = 0; // W_ID
    QString name;
    double width = 0;
    double level = 0;
};

// A window width or level as typed: a finite decimal number (C locale, blanks around allowed).
std::optional<double> parseWindowValue(const QString &text);
// How a width or level is shown and edited.
QString windowValueText(double value);

class WindowPresetTable {
public:
    WindowPresetTable(CAdoSession &session, CAdoQuery &query) : m_session(session), m_query(query) {}

    // Every preset by key; nullopt when the table cannot be read.
    std::optional<std::vector<WindowPreset>> list();
    // Stores `preset` under the next key and sets its id. False when the key cannot be found or the
    // row is not written.
    bool insert(WindowPreset &preset);
    // False when the statement fails or touches no row.
    bool update(const WindowPreset &preset);
    bool remove(int id);
    bool removeAll();

private:
    CAdoSession &m_session;
    CAdoQuery &m_query;
};
