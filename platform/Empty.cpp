// Object of a platform library whose folder has no sources yet.
