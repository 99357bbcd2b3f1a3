A user's own file: it must stay as it is.
