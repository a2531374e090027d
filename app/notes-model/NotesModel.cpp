// The notes data model: note records, the notes store and its file, the shared value types of
// the application and the sync of settings and notes.
