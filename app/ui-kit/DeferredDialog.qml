// A dialog of Qt Quick Dialogs kept in a file of its own and made at its first opening, so that a
// window loads that module and its libraries only once it asks for a dialog. `file` is the
// dialog's file (Qt.resolvedUrl in the file that sets it), `properties` what it is made with; `made()`
// returns the dialog, making it first.
import QtQuick

Loader {
    id: deferred
    property url file
    property var properties: ({})

    function made() {
        if (!deferred.item) deferred.setSource(deferred.file, deferred.properties)
        return deferred.item
    }
}
